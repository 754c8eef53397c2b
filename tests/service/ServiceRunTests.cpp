#include "service/ServiceFixture.h"
#include "service/SessionTrace.h"

#include <windows.h>

#include <string>

using namespace testsupport;

namespace {
const std::string firstRecords = "Prepare Start Wrapper Service.\r\n\nWrapper Service Started.\r\n\n";
const std::string lastRecord = "Wrapper Service End.\r\n\n";
const char* const name = "Halwatch Run";
} // namespace

using ServiceRun = ServiceFixture;

TEST_F(ServiceRun, StartsLoopsAndStopsUnderTheServiceControlManager)
{
    ProgramFolder folder("prog dir", true);
    writeFile(folder.file("Halwatchwinlog.log"), "a record of an earlier run\n");
    ASSERT_EQ(install(folder, std::string("/install -n ") + name, name).out, "Halwatch Install OK!\n");
    SessionTrace trace;

    RunResult r = controller("start", name);
    ASSERT_EQ(r.out, "RUNNING\n") << r.err;
    EXPECT_EQ(controller("query", name).out, "RUNNING accepts stop shutdown\n");
    EXPECT_EQ(waitForContent(folder.startMarker(), folder.markerText()), folder.markerText());
    // Emptied at the start, and flushed after each of the two start-up records.
    EXPECT_EQ(waitForContent(folder.file("Halwatchwinlog.log"), firstRecords), firstRecords);

    // Controls other than stop change nothing.
    EXPECT_EQ(controller("control", name, "4").out, "RUNNING\n");
    EXPECT_EQ(controller("control", name, "200").out, "RUNNING\n");
    Sleep(1500);
    EXPECT_EQ(controller("query", name).out, "RUNNING accepts stop shutdown\n");
    EXPECT_FALSE(exists(folder.stopMarker()));

    EXPECT_EQ(controller("stop", name).out, "STOPPED\n");
    EXPECT_EQ(waitForContent(folder.stopMarker(), folder.markerText()), folder.markerText());
    EXPECT_EQ(readFile(folder.file("Halwatchwinlog.log")), firstRecords + lastRecord);
    // The name read back from the registered command line is the one it reports under.
    EXPECT_EQ(trace.serviceCalls(name), serviceRun(name, {4, 200}));
}

TEST_F(ServiceRun, UninstallWhileRunningStopsItAndRemovesIt)
{
    ProgramFolder folder("prog dir", true);
    ASSERT_EQ(install(folder, std::string("/install -n ") + name, name).out, "Halwatch Install OK!\n");
    SessionTrace trace;
    ASSERT_EQ(controller("start", name).out, "RUNNING\n");
    EXPECT_EQ(waitForContent(folder.file("Halwatchwinlog.log"), firstRecords), firstRecords);

    RunResult r = folder.halwatch(std::string("/uninstall -n ") + name);
    EXPECT_EQ(r.out, "Halwatch UNInstall OK!\n");
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(controller("wait-absent", name).out, "absent\n");
    EXPECT_EQ(waitForContent(folder.stopMarker(), folder.markerText()), folder.markerText());
    EXPECT_EQ(readFile(folder.file("Halwatchwinlog.log")), firstRecords + lastRecord);
    EXPECT_EQ(trace.serviceCalls(name), serviceRun(name, {}));
}
