#pragma once

#include <string>
#include <utility>
#include <vector>

namespace standins {

// A last-resort bound on any Linux program run through the bridge; well above the time limit
// Halwatch gives curl, so curl always ends by its own limit first.
constexpr unsigned linuxRunLimitSeconds = 900;

// Exit codes of a run that did not come from the program itself (those of coreutils' timeout
// and the shell, so they read the same whichever side gave up).
constexpr unsigned long exitTimedOut = 124;
constexpr unsigned long exitCannotRun = 126;

struct LinuxRun {
    bool ran = false; // false: `failure` says why there is no exit code from the program
    unsigned long exitCode = exitCannotRun;
    std::string out;
    std::string err;
    std::string failure;
};

// Variables set for the program only, replacing any of the same name in our environment.
using EnvironmentOverrides = std::vector<std::pair<std::wstring, std::wstring>>;

struct LinuxCommand {
    std::string program;            // absolute Linux path
    std::vector<std::wstring> args; // after the program name; reach its argv unchanged
    std::wstring workingDir;        // a Windows path; empty: ours
    const std::string* input = nullptr; // standard input; none: /dev/null
    EnvironmentOverrides environment;
};

// Runs a Linux program from a Windows one under Wine and waits (bounded) for it to end. Wine
// gives such a program no process handle and no Windows std handles, so a shell on the Linux
// side redirects the streams to files and leaves the exit code in a file we poll for.
LinuxRun runLinux(const LinuxCommand& command);

} // namespace standins
