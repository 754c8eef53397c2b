#pragma once

#include <string>

// Echoes curl's error file (name is relative to the program directory) up to the first line
// holding "curl:". True when the download failed: such a line, no readable file, or a failure
// while reading it.
bool checkCurlErrorFile(const std::string& name);
