/*
 * Runs a copy of Halwatch.exe with command-line arguments and checks what it does without an
 * installed service. /start, /stop and /restart run the wrapper scripts, which leave marker files.
 * Over-long lines and names are refused with exit code 1. A run with no arguments from a console
 * only writes an event log entry. Each case gets a fresh ProgramFolder and is judged by the
 * process output, the exit code and the marker files.
 */
#include "service/ProgramFolder.h"
#include "service/SessionTrace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace testsupport;

TEST(HalwatchCommandLine, ScriptCommandsStartTheScriptsInTheProgramDirectory)
{
    // scripts tells whether the folder gets wrapper scripts; start and stop tell which markers the
    // command must leave.
    const struct {
        const char* arguments;
        bool scripts;
        bool start;
        bool stop;
    } cases[] = {
        {"/start", true, true, false},
        {"/stop", true, false, true},
        {"/restart", true, true, true},
        // The command word is read as part of the name and still acted on.
        {"-n Some Name /start", true, true, false},
        {"/start", false, false, false},
        {"/stop", false, false, false},
        {"/restart", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + (c.scripts ? " with scripts" : " without scripts"));
        ProgramFolder folder("prog dir", c.scripts);
        RunResult r = folder.halwatch(c.arguments);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_EQ(r.out, "");
        // The expected marker text is the program directory as the script's cd prints it, so a
        // match also shows that the script ran with that directory as current.
        std::string start = c.start ? folder.markerText() : "";
        std::string stop = c.stop ? folder.markerText() : "";
        // A wanted marker is waited for; by then one that is not wanted would be there too.
        EXPECT_EQ(waitForContent(folder.startMarker(), start), start);
        EXPECT_EQ(waitForContent(folder.stopMarker(), stop), stop);
        EXPECT_EQ(waitForContent(folder.startMarker(), start), start);
        // None of these commands may write the service log.
        EXPECT_FALSE(exists(folder.file("Halwatchwinlog.log")));
    }
}

TEST(HalwatchCommandLine, RefusesALineOrANameThatDoesNotFit)
{
    const struct {
        std::string arguments;
        const char* out;
        unsigned long exitCode;
    } cases[] = {
        {"/start " + std::string(2040, 'x'), "", 0},
        {"/start " + std::string(2041, 'x'), "The command line is too long: at most 2047 bytes.\n", 1},
        // "Halwatch for name:" and 237 bytes fill the display name.
        {"/start -n " + std::string(237, 'n'), "", 0},
        {"/start -n " + std::string(238, 'n'), "The display name is too long: at most 255 bytes.\n", 1},
        {"/start -n " + std::string(256, 'n'), "The service name is too long: at most 255 bytes.\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        ProgramFolder folder("prog dir", true);
        RunResult r = folder.halwatch(c.arguments);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // A refused command line must not run the start script, so its marker must stay absent.
        std::string start = c.exitCode == 0 ? folder.markerText() : "";
        EXPECT_EQ(waitForContent(folder.startMarker(), start), start);
    }
}

TEST(HalwatchCommandLine, WithoutArgumentsFromAConsoleReportsThatTheServiceCannotStart)
{
    ProgramFolder folder("prog dir", true);
    SessionTrace trace;
    // No arguments, with the session traced so the event log calls can be compared.
    RunResult r = folder.halwatch("");
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(r.out, "");
    // "The service cannot be started." in code page 936.
    EXPECT_EQ(eventLogCalls(trace.text()),
              eventEntry("Halwatch", "\xB2\xBB\xC4\xDC\xC6\xF4\xB6\xAF\xB7\xFE\xCE\xF1\xA1\xA3"));
    EXPECT_FALSE(exists(folder.startMarker()));
}
