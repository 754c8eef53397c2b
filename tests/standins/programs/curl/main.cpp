// curl.exe for this machine: the real Linux curl, with curl's own arguments and exit code.
#include "common/Files.h"
#include "common/Forward.h"
#include "common/Text.h"
#include "common/UniqueHandle.h"
#include "common/WinePaths.h"

#include <windows.h>

#include <vector>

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

// Whether Windows' curl could open the file for its messages as fopen does. The Linux one, run
// as root or past Windows' share modes, writes over a read-only or held file that it cannot;
// so, as root, does Wine's CreateFile.
bool openableForWriting(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    return file || GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Where Windows' curl cannot open the --stderr file it says so and writes to its own stderr.
std::vector<std::wstring> withOpenableStderr(std::vector<std::wstring> args)
{
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == L"--stderr" && !openableForWriting(args[i + 1])) {
            standins::writeStderr("Warning: Failed to open " + standins::toUtf8(args[i + 1]) + "!\n");
            args.erase(args.begin() + i, args.begin() + i + 2);
            break;
        }
    }
    return args;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    return standins::forwardToLinux("/usr/bin/curl", withOpenableStderr({argv + 1, argv + argc}), {L"-o", L"--stderr"},
                                    caBundle());
}
