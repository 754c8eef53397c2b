#pragma once

#include <string>
#include <vector>

namespace standins {

// Where the certutil and netsh stand-ins keep what they hold between runs: the Windows directory
// named by HALWATCH_STANDIN_STATE (each test gives its own), else
// %ProgramData%\HalwatchStandins inside the Wine prefix. Created when missing; the empty string
// when it can't be.
std::wstring stateDirectory();

// One record a line, UTF-8, in a file of the state directory; a missing file holds none.
bool readStateLines(const std::wstring& name, std::vector<std::string>& lines);
bool writeStateLines(const std::wstring& name, const std::vector<std::string>& lines);

// A setting of the state directory: on while a file of that name is there.
bool stateSetting(const std::wstring& name);

} // namespace standins
