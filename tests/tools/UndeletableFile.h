#pragma once

#include "common/UniqueHandle.h"

#include <string>

// Keeps an existing file from being deleted while it lives, in one of the two ways a site's file
// can be: read-only, or held open by another process that shares no delete access.
class UndeletableFile {
public:
    enum class How { ReadOnly, HeldOpen };

    UndeletableFile(const std::string& path, How how);
    ~UndeletableFile();
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;

private:
    std::string path_;
    FileHandle held_;
};
