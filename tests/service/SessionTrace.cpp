#include "service/SessionTrace.h"

#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

using namespace testsupport;

namespace {

// Wine starts every debug line with the writing thread's id: "0060:trace:...".
std::string threadOf(const std::string& line) { return line.substr(0, line.find(':')); }

std::string after(const std::string& line, const std::string& marker)
{
    std::size_t at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + 1)
        parts.push_back(text.substr(begin, end - begin));
    parts.push_back(text.substr(begin));
    return parts;
}

// Traced calls, without the handles and buffer addresses that change from run to run;
// empty for the lines that are not among the calls looked at.
std::string eventLogCall(const std::string& line)
{
    std::string rest;
    if (!(rest = after(line, ":RegisterEventSourceA ")).empty())
        return "RegisterEventSourceA " + rest.substr(0, rest.rfind(')') + 1);
    if (!(rest = after(line, ":ReportEventA (")).empty()) {
        // Handle, type, category, id, user, string count, data size, strings, data.
        std::vector<std::string> f = split(rest.substr(0, rest.rfind(')')), ',');
        if (f.size() != 9)
            return "ReportEventA " + rest;
        return "ReportEventA " + f[1] + "," + f[2] + "," + f[3] + "," + f[4] + "," + f[5] + "," + f[6] + "," + f[8];
    }
    if (!(rest = after(line, "trace:eventlog:ReportEventW ")).empty())
        return "ReportEventW " + rest;
    if (line.find(":DeregisterEventSource ") != std::string::npos)
        return "DeregisterEventSource";
    return {};
}

std::string serviceCall(const std::string& line)
{
    std::string rest;
    if (!(rest = after(line, ":service:service_handle_control ")).empty()) {
        std::string code = after(rest, " control ");
        return "control " + code.substr(0, code.find(' '));
    }
    if (!(rest = after(line, ":service:RegisterServiceCtrlHandlerExW ")).empty())
        return "RegisterServiceCtrlHandlerExW " + rest.substr(0, rest.rfind('"') + 1);
    if (!(rest = after(line, ":service:SetServiceStatus ")).empty())
        return "SetServiceStatus " + rest.substr(rest.find(' ') + 1);
    return eventLogCall(line);
}

// The text as Wine's trace shows a wide string converted from the ANSI code page.
std::string traced(const std::string& text)
{
    std::wstring wide = widen(text);
    std::string out = "L\"";
    for (wchar_t c : wide) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out + "\"";
}

// Type, state, controls accepted, the two exit codes, checkpoint and wait hint, as Wine traces them.
std::string status(const char* state, const char* checkPointAndHint = "0 0")
{
    return std::string("SetServiceStatus 0x10 ") + state + " 0x5 0 0 " + checkPointAndHint;
}

std::string windowsPath(std::string unixPath)
{
    for (char& c : unixPath)
        if (c == '/')
            c = '\\';
    return "Z:" + unixPath;
}

} // namespace

std::vector<std::string> eventLogCalls(const std::string& trace)
{
    std::vector<std::string> calls;
    for (const auto& line : split(trace, '\n')) {
        std::string c = eventLogCall(line);
        if (!c.empty())
            calls.push_back(c);
    }
    return calls;
}

std::vector<std::string> eventEntry(const std::string& source, const std::string& text)
{
    // Wine traces a pointer in as many hex digits as the calling process's pointers take, and
    // Halwatch is built for the same architecture as this test.
    const std::string null(2 * sizeof(void*), '0');
    return {
        "RegisterEventSourceA ((null),\"" + source + "\")",
        "ReportEventA 0x0004,0x0000,0x00000000," + null + ",0x0001,0x00000000," + null,
        "ReportEventW " + traced(text),
        "DeregisterEventSource",
    };
}

std::vector<std::string> serviceRun(const std::string& name, const std::vector<unsigned> controls)
{
    std::vector<std::string> calls = {
        "control 0",
        "RegisterServiceCtrlHandlerExW L\"" + name + "\"",
        status("0x2"),
        status("0x4"),
    };
    for (unsigned c : controls)
        calls.push_back("control " + std::to_string(c));
    // Stop pending, its checkpoint rising with each step of the stop sequence, 3 s hinted.
    calls.push_back("control 1");
    calls.push_back(status("0x3", "0x1 0xbb8"));
    calls.push_back(status("0x3", "0x2 0xbb8"));
    calls.push_back(status("0x3", "0x3 0xbb8"));
    for (const auto& c : eventEntry(name, "Wrapper Service Stoped!"))
        calls.push_back(c);
    calls.push_back(status("0x3", "0x4 0xbb8"));
    calls.push_back(status("0x1"));
    return calls;
}

SessionTrace::SessionTrace()
{
    const char* path = std::getenv("HALWATCH_SESSION_STDERR");
    if (path == nullptr)
        throw std::runtime_error("HALWATCH_SESSION_STDERR is not set: run the service tests through ctest");
    path_ = windowsPath(path);
    offset_ = readFile(path_).size();
}

std::string SessionTrace::text() const { return readFile(path_).substr(offset_); }

std::vector<std::string> SessionTrace::serviceCalls(const std::string& name) const
{
    std::vector<std::string> all = split(text(), '\n');
    // The service process's dispatcher thread takes the start control; its service thread
    // registers the handler.
    std::size_t start = all.size();
    std::set<std::string> threads;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].find(":service:service_handle_control L\"" + name + "\" control 0 ") != std::string::npos) {
            start = i;
            threads = {threadOf(all[i])};
        } else if (all[i].find(":service:RegisterServiceCtrlHandlerExW L\"" + name + "\"") != std::string::npos) {
            threads.insert(threadOf(all[i]));
        }
    }
    std::vector<std::string> calls;
    for (std::size_t i = start; i < all.size(); ++i) {
        std::string c = serviceCall(all[i]);
        if (!c.empty() && threads.count(threadOf(all[i])))
            calls.push_back(c);
    }
    return calls;
}
