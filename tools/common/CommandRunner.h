#pragma once

#include "CStringT.h"

#include <windows.h>

// How a child's run ended, for a caller that must not go on after a failed step.
struct ChildExit {
    bool started = false;
    bool ended = false; // false: the child could not be started, or still ran when the wait ended
    DWORD code = 0;

    bool succeeded() const { return ended && code == 0; }
};

// Runs commandLine hidden and returns what it wrote: standard output, then "\n" and standard error
// when both have text; "ERROR" when the run could not be set up, "ERRORCP" when it could not start.
// exit, when given, learns how the child ended.
CStringA runCommand(const wchar_t* commandLine, ChildExit* exit = nullptr);
