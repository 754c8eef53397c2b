#pragma once

#include <string>

enum class Command { Install, Uninstall, Stop, Start, Restart, None };

// Joins the arguments after the program's own path and settles serviceName and
// serviceDisplayName from "-n". Prints why and answers false when something does not fit.
bool readCommandLine(int argc, char** argv, std::string& joined);

// The first command word found anywhere on the joined line, in the order they are tested.
Command findCommand(const std::string& joined);
