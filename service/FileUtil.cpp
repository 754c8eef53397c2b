/*
 * Win32 file helpers that look at a path through its attributes: existence and non-empty checks, a
 * removal that clears read-only first, trimming blanks, and resolving a path as a program started
 * in a given directory sees it.
 */
#include "FileUtil.h"

#include <windows.h>

#include <cctype>

bool fileExists(std::string path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool holdsBytes(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Both halves of the 64-bit size are tested, so a file of exactly 4 GiB, whose low part is
    // zero, still holds bytes.
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (data.nFileSizeHigh != 0 || data.nFileSizeLow != 0);
}

bool removeFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Nothing of that name is there, which counts as removed.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    // DeleteFileA fails on a read-only file, so that bit is cleared first.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return DeleteFileA(path.c_str()) != 0;
}

std::string& trimSpaces(std::string& text)
{
    std::string::size_type first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return text;
    }
    // Trailing blanks go first, so first, found before any change, still points at the first
    // non-blank.
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
    return text;
}

std::string resolveInDirectory(const std::string& directory, const std::string& file)
{
    auto isSlash = [](char c) { return c == '\\' || c == '/'; };
    auto hasDrive = [](const std::string& path) { return path.size() >= 2 && path[1] == ':'; };
    if (hasDrive(file)) {
        const bool sameDrive = hasDrive(directory) && std::toupper(static_cast<unsigned char>(file[0])) ==
                                                          std::toupper(static_cast<unsigned char>(directory[0]));
        // "D:name" is relative to drive D:'s current directory, which for curl is this directory.
        if (sameDrive && (file.size() == 2 || !isSlash(file[2])))
            return directory + file.substr(2);
        return file;
    }
    if (!file.empty() && isSlash(file[0])) {
        // Two leading slashes make a network path, already complete.
        if (file.size() >= 2 && isSlash(file[1]))
            return file;
        // A rooted path takes the directory's drive: "\certs\a.pem" with "C:\svc\" gives
        // "C:\certs\a.pem".
        return hasDrive(directory) ? directory.substr(0, 2) + file : file;
    }
    return directory + file;
}
