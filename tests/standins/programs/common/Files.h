#pragma once

#include <string>

namespace standins {

bool readFileBytes(const std::wstring& path, std::string& bytes);
bool writeFileBytes(const std::wstring& path, const std::string& bytes);

// Writes beside the file and renames over it, so a reader never sees half a file.
bool replaceFileBytes(const std::wstring& path, const std::string& bytes);

void writeStdout(const std::string& bytes);
void writeStderr(const std::string& bytes);

} // namespace standins
