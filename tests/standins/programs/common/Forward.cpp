#include "Forward.h"

#include "Files.h"
#include "WinePaths.h"
#include "Text.h"

#include <algorithm>

namespace standins {

int reportBridgeFailure(const std::string& program, const std::string& failure, unsigned long exitCode)
{
    writeStderr("stand-in for " + program + ": " + failure + "\n");
    return static_cast<int>(exitCode);
}

int forwardToLinux(const std::string& program, const std::vector<std::wstring>& args,
                   const std::vector<std::wstring>& pathOptions, const EnvironmentOverrides& environment)
{
    LinuxCommand command;
    command.program = program;
    command.environment = environment;
    bool pathFollows = false;
    for (std::wstring argument : args) {
        // Only the argument right after a listed option is mapped: with options {"-o"}, the pair
        // "-o", "C:\t\x.txt" reaches the program with the second as its Linux path; a path Wine
        // cannot map passes unchanged.
        if (pathFollows && looksLikeWindowsPath(argument)) {
            std::string mapped = unixPath(argument);
            if (!mapped.empty())
                argument = fromUtf8(mapped);
        }
        // The match is exact and case-sensitive.
        pathFollows = std::find(pathOptions.begin(), pathOptions.end(), argument) != pathOptions.end();
        command.args.push_back(argument);
    }

    LinuxRun run = runLinux(command);
    if (!run.ran)
        return reportBridgeFailure(program, run.failure, run.exitCode);
    // Output is relayed only after the program ends, all of stdout before any of stderr.
    writeStdout(run.out);
    writeStderr(run.err);
    return static_cast<int>(run.exitCode);
}

} // namespace standins
