#pragma once

#include "CStringT.h"

// Runs commandLine hidden and returns what it wrote: standard output, then "\n" and standard error
// when both have text; "ERROR" when the run could not be set up, "ERRORCP" when it could not start.
CStringA runCommand(const wchar_t* commandLine);
