#include "FailingReplace.h"

#include "Placement.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

DWORD error = 0;
std::string held;

void holdOpen(const std::string& path)
{
    // Never closed: held until the process ends.
    CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

BOOL WINAPI failingReplace(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD, LPVOID, LPVOID)
{
    if (held == "replacement")
        holdOpen(replacement);
    // "Otherwise, the replaced file no longer exists and the replacement file exists under
    // its original name"; with a backup name both keep their names.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && backup == nullptr)
        DeleteFileA(replaced);
    // "The replacement file still exists under its original name; however, it has inherited
    // the file streams and attributes from the file it is replacing. The file to be replaced
    // still exists with a different name. If lpBackupFileName is specified, it will be the
    // name of the replaced file."
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        const std::string name = backup != nullptr ? backup : std::string(replaced) + "~RF1A2B.TMP";
        SetFileAttributesA(replacement, GetFileAttributesA(replaced));
        MoveFileExA(replaced, name.c_str(), MOVEFILE_REPLACE_EXISTING);
        if (held == "replaced")
            holdOpen(name);
    }
    SetLastError(error);
    return FALSE;
}

DWORD errorNamed(const char* name)
{
    if (std::strcmp(name, "ERROR_UNABLE_TO_MOVE_REPLACEMENT") == 0)
        return ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    if (std::strcmp(name, "ERROR_UNABLE_TO_MOVE_REPLACEMENT_2") == 0)
        return ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    if (std::strcmp(name, "ERROR_UNABLE_TO_REMOVE_REPLACED") == 0)
        return ERROR_UNABLE_TO_REMOVE_REPLACED;
    if (std::strcmp(name, "ERROR_ACCESS_DENIED") == 0)
        return ERROR_ACCESS_DENIED;
    return 0;
}

} // namespace

bool useFailingReplace(const char* errorName, const char* holds)
{
    error = errorNamed(errorName);
    if (error == 0)
        return false;
    held = holds;
    replaceFileCall = failingReplace;
    return true;
}
