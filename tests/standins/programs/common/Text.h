#pragma once

#include <string>

namespace standins {

// Wine hands a Linux program its argv and environment in UTF-8.
std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

// Windows tools take their option and parameter names in any case.
bool equalsNoCase(const std::wstring& a, const std::wstring& b);

} // namespace standins
