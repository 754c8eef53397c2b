/*
 * Helpers for tests that install Halwatch as a real service. controller() runs
 * service_controller.exe from the test program's directory with a command and a quoted service
 * name. registration() builds the text that the controller's config command is compared with. The
 * fixture removes every name the suites use before the suite starts, and each name passed to
 * install() after each test.
 */
#include "service/ServiceFixture.h"

using namespace testsupport;

namespace {
const char* const testServices[] = {"Halwatch", "HalwatchOne", "Halwatch Two", "Halwatch Run"};
}

RunResult controller(const std::string& command, const std::string& name, const std::string& more)
{
    std::string line = "\"" + programDirectory() + "service_controller.exe\" " + command + " \"" + name + "\"";
    if (!more.empty())
        line += " " + more;
    return run(widen(line));
}

std::string registration(const std::string& displayName, const std::string& commandLine)
{
    // Expected values for an own-process, automatically started service under LocalSystem, with no
    // group or dependencies.
    return "display name: " + displayName + "\n" +
           "command line: " + commandLine + "\n" +
           "service type: 16\n"  // own process
           "start type: 2\n"     // automatic
           "error control: 1\n"  // normal
           "account: LocalSystem\n"
           "group: \n"
           "dependencies: \n"
           "description: Halwatch\n";
}

void ServiceFixture::SetUpTestSuite()
{
    // Exit codes are ignored here, since most of these names are normally absent.
    for (const char* name : testServices)
        controller("remove", name);
}

void ServiceFixture::TearDown()
{
    for (const auto& name : installed_)
        EXPECT_EQ(controller("remove", name).exitCode, 0u) << name;
}

RunResult ServiceFixture::install(const ProgramFolder& folder, const std::string& arguments, const std::string& name)
{
    // The name is recorded before Halwatch runs, so TearDown still removes it, and expects
    // success, when the install fails partway.
    installed_.push_back(name);
    return folder.halwatch(arguments);
}
