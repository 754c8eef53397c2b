#pragma once

#include "support/TestSupport.h"

#include <string>

namespace renewal {

// What logLine prints for one message.
inline std::string logged(const std::string& text) { return text + "\n"; }

// Replaces every ctime text (24 characters and a line feed) by "<time>\n".
std::string maskTimes(const std::string& text);

// Replaces the variable line of curl's progress meter by "<progress>".
std::string maskProgress(const std::string& text);

// The local certificate service's state directory, as a Windows path with a trailing backslash.
std::string certserviceState();

// A program directory of its own holding a copy of schedule_child.exe.
class ProgramDir : public testsupport::TempDir {
public:
    explicit ProgramDir(const std::string& tag);

    // Runs the passes that the arguments name; their console output.
    std::string passes(const std::string& arguments,
                       const std::vector<std::wstring>& environment = {}) const;
};

} // namespace renewal
