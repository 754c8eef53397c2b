#pragma once

#include <string>

namespace standins {

// Wine's own mapping between its drives and the Linux file system. Each gives the empty string
// when Wine cannot map the path (or when not running under Wine at all).
std::string unixPath(const std::wstring& windowsPath);
std::wstring windowsPath(const std::string& unixPath);

// True for a path only Windows understands: one with a drive letter or a backslash in it.
bool looksLikeWindowsPath(const std::wstring& path);

} // namespace standins
