#pragma once

#include "LinuxBridge.h"

#include <string>
#include <vector>

namespace standins {

// Runs the Linux `program` with the arguments in this stand-in's working directory,
// writes the program's output to our streams and returns its exit code. The value after any of
// `pathOptions`, when it is a path only Windows understands, is handed on as the Linux path.
int forwardToLinux(const std::string& program, const std::vector<std::wstring>& args,
                   const std::vector<std::wstring>& pathOptions, const EnvironmentOverrides& environment = {});

// Reports a run that produced no exit code of the program's own; gives the code to end with.
int reportBridgeFailure(const std::string& program, const std::string& failure, unsigned long exitCode);

} // namespace standins
