#pragma once

#include <string>
#include <vector>

namespace standins {

// A fresh directory in the Windows temp directory; removed, with the files named through it,
// when it goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    explicit operator bool() const { return !path_.empty(); }
    const std::wstring& path() const { return path_; } // ends in a backslash
    std::wstring file(const std::wstring& name);

private:
    std::wstring path_;
    std::vector<std::wstring> files_;
};

} // namespace standins
