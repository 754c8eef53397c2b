#pragma once

#include <string>

// Drive and directory of the running program, ending in a backslash.
std::string getProgramDirectory();
