/*
 * Builds throw-away program directories below a TempDir and copies Halwatch.exe into them. When
 * asked, it also writes start and stop wrapper scripts that record their current directory in
 * marker files. halwatch() runs that copy with the TempDir root as working directory.
 * waitForContent polls a marker file until it holds the expected text or the timeout passes.
 */
#include "service/ProgramFolder.h"

#include <windows.h>

#include <stdexcept>

using namespace testsupport;

namespace {

// The rename makes the marker appear only once its text is complete.
std::string script(const std::string& marker)
{
    return "@cd > " + marker + ".part\r\n@ren " + marker + ".part " + marker + "\r\n";
}

} // namespace

ProgramFolder::ProgramFolder(const std::string& subPath, bool withScripts) : temp_("service"), path_(temp_.path())
{
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = subPath.find('\\', begin);
        path_ += subPath.substr(begin, end - begin) + "\\";
        if (!CreateDirectoryA(path_.c_str(), nullptr))
            throw std::runtime_error("cannot create " + path_);
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    copyFile(programDirectory() + "Halwatch.exe", file("Halwatch.exe"));
    if (withScripts) {
        writeFile(file("startservicewrapper.cmd"), script("start.marker"));
        writeFile(file("stopservicewrapper.cmd"), script("stop.marker"));
    }
}

// Drops the trailing backslash and adds CRLF, so "C:\t\prog dir\" gives "C:\t\prog dir" followed
// by CRLF.
std::string ProgramFolder::markerText() const { return path_.substr(0, path_.size() - 1) + "\r\n"; }

RunResult ProgramFolder::halwatch(const std::string& arguments) const
{
    std::string line = "\"" + file("Halwatch.exe") + "\"";
    if (!arguments.empty())
        line += " " + arguments;
    return run(widen(line), widen(temp_.path()));
}

std::string waitForContent(const std::string& path, const std::string& expected, unsigned long timeoutMs)
{
    // Polls every 100 ms. The 20000 ms default gives about 200 reads, and the last content read is
    // returned even when it does not match.
    for (unsigned long waited = 0;; waited += 100) {
        std::string seen = exists(path) ? readFile(path) : std::string();
        if (seen == expected || waited >= timeoutMs)
            return seen;
        Sleep(100);
    }
}
