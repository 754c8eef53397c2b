#pragma once

#include <string>
#include <vector>

// Reads what Wine's debug channels (WINEDEBUG=+eventlog,+service) show of Halwatch's calls
// into the service and event-log APIs, reduced to the arguments that matter.

// The event-log calls in a piece of trace.
std::vector<std::string> eventLogCalls(const std::string& trace);

// The calls that write one information entry with the given narrow text.
std::vector<std::string> eventEntry(const std::string& source, const std::string& text);

// The calls of a service run from its start to its stop, with the given controls received
// while it ran.
std::vector<std::string> serviceRun(const std::string& name, const std::vector<unsigned> controls);

// The session's stderr from the moment of construction on. Wine writes a process's debug
// channels to the Unix stderr it inherited, not to its Windows standard error: the test
// program's own children and the services all write here.
class SessionTrace {
public:
    SessionTrace();

    std::string text() const;

    // The calls of the last process that ran the named service.
    std::vector<std::string> serviceCalls(const std::string& name) const;

private:
    std::string path_;
    std::size_t offset_;
};
