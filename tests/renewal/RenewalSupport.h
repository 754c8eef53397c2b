#pragma once

#include "support/TestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace renewal {

// What logLine prints for one message.
inline std::string logged(const std::string& text) { return text + "\n"; }

// Replaces every ctime text (24 characters and a line feed) by "<time>\n".
std::string maskTimes(const std::string& text);

// Replaces the variable line of curl's progress meter by "<progress>", and the milliseconds
// of a time-out message by "<n>".
std::string maskCurl(const std::string& text);

// The messages of one download whose error file holds no curl line, up to the judgement.
std::string cleanDownload();

// The messages of one download that arrived whole, or that failed with curl's line (and the
// exit code it names), as masked.
std::string downloadArrived(const std::string& reload);
std::string downloadFailed(const std::string& curlLine, const std::string& reload);

// curl's message for a transfer of the local service's stall account.
std::string timedOutLine(const std::string& body);

// Polls until done() or the time runs out.
bool waitUntil(const std::function<bool()>& done, unsigned long timeoutMs);

// The local certificate service's state directory, as a Windows path with a trailing backslash.
std::string certserviceState();

// Every request target the local certificate service has logged so far; empty before the first.
std::string requestLog();

// Whether the local certificate service was asked for its path with this query.
bool requested(const std::string& query);

// A program directory of its own holding copies of the named programs of the build and a
// reload.cmd that writes down, in reloads.txt, each time it runs and in which directory.
class ProgramDir : public testsupport::TempDir {
public:
    ProgramDir(const std::string& tag, const std::vector<std::string>& programs);

    // Runs schedule_child.exe on the passes that the arguments name; its console output.
    std::string passes(const std::string& arguments) const;

    // Waits for that many runs of reload.cmd, and a little longer for strays; what they wrote.
    std::string reloads(size_t expected) const;

    // The line one run of reload.cmd writes.
    std::string reloaded() const;
};

} // namespace renewal
