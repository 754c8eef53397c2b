#include "RenewalSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <stdexcept>

using namespace testsupport;

namespace renewal {

std::string maskTimes(const std::string& text)
{
    static const std::regex ctimeText("[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n");
    return std::regex_replace(text, ctimeText, "<time>\n");
}

std::string maskProgress(const std::string& text)
{
    // Its updates are joined by carriage returns and the first begins with one.
    static const std::regex progressLine("\n\r [^\n]*");
    return std::regex_replace(text, progressLine, "\n<progress>");
}

std::string certserviceState()
{
    const char* state = std::getenv("HALWATCH_CERTSERVICE_STATE");
    if (state == nullptr)
        throw std::runtime_error("HALWATCH_CERTSERVICE_STATE is not set");
    std::string path = std::string("Z:") + state + "/";
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

ProgramDir::ProgramDir(const std::string& tag) : TempDir(tag)
{
    copyFile(programDirectory() + "schedule_child.exe", file("schedule_child.exe"));
}

std::string ProgramDir::passes(const std::string& arguments, const std::vector<std::wstring>& environment) const
{
    RunResult r = run(widen("\"" + file("schedule_child.exe") + "\" " + arguments), L"", 120000, environment);
    EXPECT_FALSE(r.timedOut);
    return r.out;
}

} // namespace renewal
