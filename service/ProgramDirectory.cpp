/*
 * Returns the running program's drive and directory: "C:\svc\a.exe" gives "C:\svc\".
 */
#include "ProgramDirectory.h"

#include <windows.h>

#include <cstdlib>

std::string getProgramDirectory()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char drive[_MAX_DRIVE] = {};
    char directory[_MAX_DIR] = {};
    _splitpath(path, drive, directory, nullptr, nullptr);
    return std::string(drive) + directory;
}
