/*
 * Builds the expected, masked console text of download passes, and helpers that run the programs
 * and watch their effects. Expected text is assembled from logged() pieces. maskTimes and maskCurl
 * replace the varying parts of real output with fixed placeholders before any comparison.
 * ProgramDir gives each test its own directory and a reload.cmd that appends to reloads.txt. The
 * certificate-service helpers read its request log from the directory that
 * HALWATCH_CERTSERVICE_STATE names.
 */
#include "RenewalSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <stdexcept>

using namespace testsupport;

namespace renewal {

namespace {

const std::string timeLines = logged("\r\nRun Schedule Start! <time>\n") + logged("\r\nRun Schedule End! <time>\n");

const std::string progress =
    logged("  % Total    % Received % Xferd  Average Speed   Time    Time     Time  Current") + logged("\r\n") +
    logged("                                 Dload  Upload   Total   Spent    Left  Speed") + logged("\r\n") +
    logged("<progress>") + logged("\r\n");

} // namespace

std::string maskTimes(const std::string& text)
{
    static const std::regex ctimeText("[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n");
    return std::regex_replace(text, ctimeText, "<time>\n");
}

std::string maskCurl(const std::string& text)
{
    // The meter's updates are joined by carriage returns and the first begins with one.
    static const std::regex progressLine("\n\r [^\n]*");
    static const std::regex milliseconds("after [0-9]+ milliseconds");
    // Progress lines are masked first. The pattern runs from "\n\r " to the next line feed, so all
    // carriage-return updates collapse into one "<progress>".
    return std::regex_replace(std::regex_replace(text, progressLine, "\n<progress>"), milliseconds,
                              "after <n> milliseconds");
}

std::string cleanDownload() { return timeLines + progress + logged("") + logged("\r\n"); }

std::string downloadArrived(const std::string& reload)
{
    return cleanDownload() + logged("\r\n\tNeed Restart: " + reload) +
           (reload.empty() ? "" : logged("\r\n\tRun Execute Reload! " + reload));
}

// The exit code lies between "curl: (" (7 characters) and the first ')'. For "curl: (28) ...",
// find(')') is 9, so substr(7, 2) gives "28".
std::string downloadFailed(const std::string& curlLine, const std::string& reload)
{
    // curl ends with the number its line gives: "curl: (N) ...".
    const std::string exitCode = curlLine.substr(7, curlLine.find(')') - 7);
    return timeLines + progress + logged(curlLine) + logged("\r\n") + logged("\r\n\tcurl exit code: " + exitCode) +
           logged("\r\n\tHasERROR No Restart: " + reload);
}

std::string timedOutLine(const std::string& body)
{
    // The message claims half the body arrived. A 10-byte body gives "with 5 out of 10 bytes
    // received"; odd sizes round down.
    return "curl: (28) Operation timed out after <n> milliseconds with " + std::to_string(body.size() / 2) +
           " out of " + std::to_string(body.size()) + " bytes received";
}

bool waitUntil(const std::function<bool()>& done, unsigned long timeoutMs)
{
    // done() is checked every 200 ms and once more at the limit, so a 1000 ms wait makes six
    // checks. Time spent inside done() is not counted.
    for (unsigned long waited = 0;; waited += 200) {
        if (done())
            return true;
        if (waited >= timeoutMs)
            return false;
        Sleep(200);
    }
}

std::string certserviceState()
{
    const char* state = std::getenv("HALWATCH_CERTSERVICE_STATE");
    if (state == nullptr)
        throw std::runtime_error("HALWATCH_CERTSERVICE_STATE is not set");
    std::string path = std::string("Z:") + state + "/";
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string requestLog()
{
    const std::string path = certserviceState() + "requests.log";
    return exists(path) ? readFile(path) : std::string();
}

bool requested(const std::string& query)
{
    const std::string line = "/vornhub.qel?qelv=downloadcertauto&" + query + "\n";
    // Prefixing a line feed lets the first logged line match like the rest. The surrounding line
    // feeds make a query match only a whole line.
    const std::string log = "\n" + requestLog();
    return log.find("\n" + line) != std::string::npos;
}

ProgramDir::ProgramDir(const std::string& tag, const std::vector<std::string>& programs) : TempDir(tag)
{
    for (const std::string& program : programs)
        copyFile(programDirectory() + program, file(program));
    writeFile(file("reload.cmd"), "echo reloaded in %CD%>> reloads.txt\r\n");
}

std::string ProgramDir::passes(const std::string& arguments) const
{
    RunResult r = run(widen("\"" + file("schedule_child.exe") + "\" " + arguments), L"", 120000);
    EXPECT_FALSE(r.timedOut);
    return r.out;
}

std::string ProgramDir::reloads(size_t expected) const
{
    auto written = [&] { return exists(file("reloads.txt")) ? readFile(file("reloads.txt")) : std::string(); };
    waitUntil(
        [&] {
            const std::string lines = written();
            return static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')) >= expected;
        },
        20000);
    // The result of waitUntil is ignored, so a shortfall shows only in the returned text. The
    // extra half second lets stray runs appear too.
    Sleep(500);
    return written();
}

// %CD% in reload.cmd prints the directory without a trailing separator, so path()'s last character
// is dropped.
std::string ProgramDir::reloaded() const { return "reloaded in " + path().substr(0, path().size() - 1) + "\r\n"; }

} // namespace renewal
