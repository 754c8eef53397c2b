#pragma once

#include <string>

// True for an existing file; false for a directory or a path that cannot be seen.
bool fileExists(std::string path);

// True for an existing file of at least one byte.
bool holdsBytes(const std::string& path);

// Removes a file, read-only or not; true when there is none (left) of that name.
bool removeFile(const std::string& path);

// Removes leading and trailing blanks (code 32 only: tabs stay) in place.
std::string& trimSpaces(std::string& text);

// Where a program working in directory (which ends in a backslash) finds file.
std::string resolveInDirectory(const std::string& directory, const std::string& file);
