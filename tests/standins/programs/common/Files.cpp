/*
 * Reads and writes whole files and the standard streams as raw bytes through Win32 handles.
 * replaceFileBytes builds on writeFileBytes, and every writer goes through writeAll, which loops
 * until all bytes are out.
 */
#include "Files.h"

#include "common/UniqueHandle.h"

#include <algorithm>

namespace standins {

namespace {

bool writeAll(HANDLE handle, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        // WriteFile takes a DWORD count, so bytes go out at most 1 MiB (1 << 20) at a time; a
        // write of zero bytes stops the loop rather than spinning.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        if (!WriteFile(handle, bytes.data() + done, chunk, &put, nullptr) || put == 0)
            return false;
        done += put;
    }
    return true;
}

} // namespace

bool readFileBytes(const std::wstring& path, std::string& bytes)
{
    // Other processes may go on writing or deleting the file while it is read.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return false;
    bytes.clear();
    char buffer[65536];
    DWORD got = 0;
    // Reading ends at the first call that returns no bytes.
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return true;
}

bool writeFileBytes(const std::wstring& path, const std::string& bytes)
{
    // CREATE_ALWAYS truncates an existing file, and no one else may open it while it is written.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return file && writeAll(file.get(), bytes);
}

bool replaceFileBytes(const std::wstring& path, const std::string& bytes)
{
    std::wstring part = path + L".part";
    if (!writeFileBytes(part, bytes))
        return false;
    if (MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // On a failed rename the .part file is removed and the old file stays as it was.
    DeleteFileW(part.c_str());
    return false;
}

// Straight to the handles: bytes pass unchanged, with no text-mode line ends added.
void writeStdout(const std::string& bytes) { writeAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes); }
void writeStderr(const std::string& bytes) { writeAll(GetStdHandle(STD_ERROR_HANDLE), bytes); }

} // namespace standins
