#pragma once

#include <string>
#include <vector>

namespace standins {

// Quotes one argument so that the Windows parsing rules (the C run time's and Wine's, which
// builds a Linux program's argv with them) give it back byte for byte.
std::wstring quoteArgument(const std::wstring& argument);

std::wstring joinCommandLine(const std::vector<std::wstring>& arguments);

} // namespace standins
