#include "CommandLine.h"

#include "ServiceState.h"
#include "vornio/LogLine.h"

#include <cstring>

namespace {

constexpr std::size_t maxJoinedLength = 2047;
constexpr std::size_t maxNameLength = serviceNameSize - 1;

const char* const defaultName = "Halwatch";
const char* const defaultDisplayName = "Halwatch Default";
const char* const displayNamePrefix = "Halwatch for name:";

const char* const commandLineTooLong = "The command line is too long: at most 2047 bytes.";
const char* const serviceNameTooLong = "The service name is too long: at most 255 bytes.";
const char* const displayNameTooLong = "The display name is too long: at most 255 bytes.";

// A shortened name would address another service, so a name that does not fit is refused.
bool copyName(char (&target)[serviceNameSize], const std::string& name, const char* tooLong)
{
    if (name.size() > maxNameLength) {
        logLine(tooLong);
        return false;
    }
    std::memcpy(target, name.c_str(), name.size() + 1);
    return true;
}

} // namespace

// The program's own path stays out of the line: a path holding "-n" or a command word
// would otherwise be read as that option.
bool readCommandLine(int argc, char** argv, std::string& joined)
{
    joined.clear();
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            joined += ' ';
        joined += argv[i];
    }
    if (joined.size() > maxJoinedLength) {
        logLine(commandLineTooLong);
        return false;
    }

    std::string name = defaultName;
    std::string displayName = defaultDisplayName;
    std::size_t option = joined.find("-n");
    if (option != std::string::npos) {
        // The character after "-n" is taken as the separator without looking at it.
        std::size_t start = option + 3;
        name = start < joined.size() ? joined.substr(start) : std::string();
        displayName = displayNamePrefix + name;
    }
    return copyName(serviceName, name, serviceNameTooLong) &&
           copyName(serviceDisplayName, displayName, displayNameTooLong);
}

Command findCommand(const std::string& joined)
{
    static const struct {
        const char* word;
        Command command;
    } words[] = {
        {"/install", Command::Install}, {"/uninstall", Command::Uninstall}, {"/stop", Command::Stop},
        {"/start", Command::Start},     {"/restart", Command::Restart},
    };
    for (const auto& w : words)
        if (joined.find(w.word) != std::string::npos)
            return w.command;
    return Command::None;
}
