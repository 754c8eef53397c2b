/*
 * Writes the bytes, then either marks the file read-only or holds it open sharing only reads, so
 * that other deletes and writes fail. The destructor resets the attributes before held_ is
 * destroyed.
 */
#include "UndeletableFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

UndeletableFile::UndeletableFile(const std::string& path, How how) : path_(path)
{
    testsupport::writeFile(path, bytes);
    if (how == How::ReadOnly) {
        EXPECT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)) << path;
        return;
    }
    held_.reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(static_cast<bool>(held_)) << path;
}

UndeletableFile::~UndeletableFile()
{
    // So that the test's directory can go.
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
}
