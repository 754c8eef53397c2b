// curl.exe for this machine: the real Linux curl, with curl's own arguments and exit code.
#include "common/Forward.h"
#include "common/Text.h"
#include "common/WinePaths.h"

#include <windows.h>

namespace {

// Windows' curl takes its CA bundle as a Windows path; the Linux one needs the Linux path.
standins::EnvironmentOverrides caBundle()
{
    wchar_t value[32768];
    DWORD n = GetEnvironmentVariableW(L"CURL_CA_BUNDLE", value, 32768);
    if (n == 0 || n >= 32768 || !standins::looksLikeWindowsPath(value))
        return {};
    std::string mapped = standins::unixPath(value);
    if (mapped.empty())
        return {};
    return {{L"CURL_CA_BUNDLE", standins::fromUtf8(mapped)}};
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    return standins::forwardToLinux("/usr/bin/curl", {argv + 1, argv + argc}, {L"-o", L"--stderr"}, caBundle());
}
