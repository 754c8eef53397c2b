#include "ToolDir.h"

#include "standins/ToolFixture.h"

using namespace testsupport;

ToolDir::ToolDir(const std::string& tag, std::initializer_list<const char*> programs)
    : files_(tag), state_(tag + "-state")
{
    for (const char* program : programs)
        copyFile(programDirectory() + program, files_.file(program));
}

RunResult ToolDir::run(const std::string& program, const std::string& arguments) const
{
    return testsupport::run(widen("\"" + files_.file(program) + "\" " + arguments), widen(files_.path()), 120000,
                            {L"HALWATCH_STANDIN_STATE=" + widen(state_.path())});
}

std::string ToolDir::bindings() const
{
    return runStandin("netsh", "http show sslcert", files_.path(), state_.path()).out;
}

std::string netshAnswer(const std::string& arguments)
{
    TempDir scratch("netsh-answer");
    return runStandin("netsh", arguments, scratch.path(), scratch.path()).out;
}

std::string shownBindings(const std::string& blocks)
{
    return "\r\nSSL Certificate bindings:\r\n-------------------------\r\n\r\n" + blocks;
}

std::string shownBinding(bool hostName, const std::string& endpoint, const std::string& certhash,
                         const std::string& appid, const std::string& storeName)
{
    return std::string(hostName ? "    Hostname:port                : " : "    IP:port                      : ") +
           endpoint + "\r\n" + "    Certificate Hash             : " + certhash + "\r\n" +
           "    Application ID               : " + appid + "\r\n" +
           "    Certificate Store Name       : " + storeName + "\r\n\r\n";
}
