#pragma once

#include "common/UniqueHandle.h"

#include <string>

// Writes a file and keeps it from being deleted while it lives, in one of the two ways a site's
// file can be: read-only, or held open by another process that shares no delete or write access.
class UndeletableFile {
public:
    enum class How { ReadOnly, HeldOpen };

    UndeletableFile(const std::string& path, How how);
    ~UndeletableFile();
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;

    // The file's bytes while it lives.
    static constexpr const char* bytes = "left by an earlier run";

private:
    std::string path_;
    FileHandle held_;
};

struct UndeletableWay {
    UndeletableFile::How how;
    const char* name;
};
inline constexpr UndeletableWay undeletableWays[] = {{UndeletableFile::How::ReadOnly, "read-only"},
                                                     {UndeletableFile::How::HeldOpen, "held open"}};
