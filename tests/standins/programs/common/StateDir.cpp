#include "StateDir.h"

#include "Files.h"

#include <windows.h>

namespace standins {

namespace {

std::wstring environmentValue(const wchar_t* name)
{
    wchar_t value[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
    // n is 0 for an unset variable and at least MAX_PATH when the value does not fit, in which
    // case it counts as unset.
    return n > 0 && n < MAX_PATH ? std::wstring(value, n) : std::wstring();
}

} // namespace

std::wstring stateDirectory()
{
    std::wstring dir = environmentValue(L"HALWATCH_STANDIN_STATE");
    if (dir.empty()) {
        std::wstring programData = environmentValue(L"ProgramData");
        if (programData.empty())
            return {};
        dir = programData + L"\\HalwatchStandins";
    }
    if (dir.back() != L'\\')
        dir.push_back(L'\\');
    // Only the last level is created; a missing parent makes this fail and gives the empty string.
    if (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return {};
    return dir;
}

bool readStateLines(const std::wstring& name, std::vector<std::string>& lines)
{
    lines.clear();
    std::wstring dir = stateDirectory();
    if (dir.empty())
        return false;
    std::string bytes;
    // A missing file reads as an empty list with success; any other read failure is reported as
    // false.
    if (!readFileBytes(dir + name, bytes))
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        // Empty lines are dropped and no '\r' is stripped: "a\n\nb" gives {"a", "b"}.
        if (end > start)
            lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool writeStateLines(const std::wstring& name, const std::vector<std::string>& lines)
{
    std::wstring dir = stateDirectory();
    if (dir.empty())
        return false;
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\n";
    return replaceFileBytes(dir + name, bytes);
}

bool stateSetting(const std::wstring& name)
{
    std::wstring dir = stateDirectory();
    // Any file or directory of that name turns the setting on.
    return !dir.empty() && GetFileAttributesW((dir + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace standins
