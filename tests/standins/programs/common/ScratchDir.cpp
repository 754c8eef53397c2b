/*
 * Creates a uniquely named directory under the Windows temp path and records the files handed out
 * through file(), so the destructor can delete them and then the directory. An object whose path
 * is empty could not make its directory and tests false.
 */
#include "ScratchDir.h"

#include <windows.h>

#include <algorithm>

namespace standins {

ScratchDir::ScratchDir()
{
    wchar_t temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    // An n above MAX_PATH is the size needed, meaning the buffer was too small.
    if (n == 0 || n > MAX_PATH)
        return;
    // Several stand-ins may run at once in one prefix: the name must not collide.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::wstring candidate = std::wstring(temp) + L"standin-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(attempt);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate + L"\\";
            return;
        }
        // Only a name collision retries, with the attempt number changed; any other error gives up
        // with no directory.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return;
    }
}

ScratchDir::~ScratchDir()
{
    if (path_.empty())
        return;
    for (const auto& file : files_)
        DeleteFileW(file.c_str());
    // Fails while any file not named through file() remains, and the directory is then left in
    // place.
    RemoveDirectoryW(path_.c_str());
}

std::wstring ScratchDir::file(const std::wstring& name)
{
    std::wstring full = path_ + name;
    // Duplicates are skipped so each file is deleted once.
    if (std::find(files_.begin(), files_.end(), full) == files_.end())
        files_.push_back(full);
    return full;
}

} // namespace standins
