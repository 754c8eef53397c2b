/*
 * Runs Halwatch as a registered service under the service control manager and checks its start,
 * its indifference to controls other than stop, its stop, an uninstall while it runs, and a stop
 * during the sleep or during a download. Each test installs through the fixture, which removes the
 * service afterwards, and drives it with service_controller. It then checks the program folder's
 * start and stop markers and the exact bytes of Halwatchwinlog.log. Where a SessionTrace is made,
 * it also checks the service API calls seen in Wine's trace. timedStop sends the stop itself, so
 * no controller process start is timed.
 */
#include "common/UniqueHandle.h"
#include "renewal/RenewalSupport.h"
#include "service/ServiceFixture.h"
#include "service/SessionTrace.h"

#include <windows.h>

#include <string>

using namespace testsupport;

namespace {
// Each record as written ends in "\r\n\n", so the log comparisons below are byte-exact.
const std::string firstRecords = "Prepare Start Wrapper Service.\r\n\nWrapper Service Started.\r\n\n";
const std::string lastRecord = "Wrapper Service End.\r\n\n";
const char* const name = "Halwatch Run";
// The largest DWORD, so any EXPECT_LT against it fails and it can never pass for a real elapsed
// time.
constexpr DWORD noStop = 0xFFFFFFFF;

// Sends stop from this process and waits for STOPPED: the milliseconds it took, with no
// process start in them, or noStop.
DWORD timedStop()
{
    // If either open fails, service is null and timedStop returns noStop before anything is sent.
    ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    ServiceHandle service(manager ? OpenServiceA(manager.get(), name, SERVICE_STOP | SERVICE_QUERY_STATUS) : nullptr);
    SERVICE_STATUS status{};
    // The clock is read before ControlService, so the time includes the control's delivery;
    // unsigned subtraction of tick counts stays right across a wrap.
    const DWORD asked = GetTickCount();
    if (!service || !ControlService(service.get(), SERVICE_CONTROL_STOP, &status))
        return noStop;
    // Polls every 5 ms for up to 60 s; on a failed query or a timeout, status keeps the last state
    // seen, so the check below yields noStop.
    while (QueryServiceStatus(service.get(), &status) && status.dwCurrentState != SERVICE_STOPPED &&
           GetTickCount() - asked < 60000)
        Sleep(5);
    // The elapsed time is read again here, after the loop has ended.
    return status.dwCurrentState == SERVICE_STOPPED ? GetTickCount() - asked : noStop;
}
} // namespace

using ServiceRun = ServiceFixture;

TEST_F(ServiceRun, StartsLoopsAndStopsUnderTheServiceControlManager)
{
    ProgramFolder folder("prog dir", true);
    // A leftover record; the exact match on the log below shows the service empties the file when
    // it starts.
    writeFile(folder.file("Halwatchwinlog.log"), "a record of an earlier run\n");
    // ASSERT, so nothing is started if the install failed.
    ASSERT_EQ(install(folder, std::string("/install -n ") + name, name).out, "Halwatch Install OK!\n");
    // Made after the install, so the trace covers only this test's service run.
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
    // Gives the service time to react wrongly to the two controls before its state and the absent
    // stop marker are checked.
    Sleep(1500);
    EXPECT_EQ(controller("query", name).out, "RUNNING accepts stop shutdown\n");
    EXPECT_FALSE(exists(folder.stopMarker()));

    EXPECT_EQ(controller("stop", name).out, "STOPPED\n");
    EXPECT_EQ(waitForContent(folder.stopMarker(), folder.markerText()), folder.markerText());
    // Read at once rather than waited for: the last record must already be in the log once STOPPED
    // is reported.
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

    // Halwatch itself uninstalls the running service, which must stop it first.
    RunResult r = folder.halwatch(std::string("/uninstall -n ") + name);
    EXPECT_EQ(r.out, "Halwatch UNInstall OK!\n");
    EXPECT_EQ(r.exitCode, 0u);
    // Polls until the registration is gone, so the checks below see a finished stop.
    EXPECT_EQ(controller("wait-absent", name).out, "absent\n");
    EXPECT_EQ(waitForContent(folder.stopMarker(), folder.markerText()), folder.markerText());
    EXPECT_EQ(readFile(folder.file("Halwatchwinlog.log")), firstRecords + lastRecord);
    // No controls besides start and stop reach the service.
    EXPECT_EQ(trace.serviceCalls(name), serviceRun(name, {}));
}

TEST_F(ServiceRun, AStopDuringTheSleepStartsNoPass)
{
    ProgramFolder folder("prog dir", true);
    // Due at once; a pass that goes ahead says that curl.exe is missing.
    writeFile(folder.file("certs.conf"), "intv=3600\r\ncert=site.pfx@@1001@@secret\r\n");
    ASSERT_EQ(install(folder, std::string("/install -n ") + name, name).out, "Halwatch Install OK!\n");
    ASSERT_EQ(controller("start", name).out, "RUNNING\n");
    // The second record is flushed just before the first sleep, which the stop lands in.
    const std::string log = folder.file("Halwatchwinlog.log");
    // Waits up to 20 s for the log to hold exactly the two start-up records; on a timeout the test
    // goes on, and the checks below fail.
    for (DWORD begin = GetTickCount(); readFile(log) != firstRecords && GetTickCount() - begin < 20000;)
        Sleep(5);

    // Only checks that the stop completed; the log then shows whether a pass ran.
    EXPECT_NE(timedStop(), noStop);
    // No "Run Schedule" record, so the due pass never began.
    EXPECT_EQ(readFile(log), firstRecords + lastRecord);
    EXPECT_EQ(waitForContent(folder.stopMarker(), folder.markerText()), folder.markerText());
}

TEST_F(ServiceRun, AStopDuringADownloadEndsCurlAndThePassAtOnceAndRunsTheStopScript)
{
    ProgramFolder folder("prog dir", true);
    // Writes part of its output file and never ends: each line would hold a pass for curl's
    // time limit and its grace.
    copyFile(programDirectory() + "stuck_curl.exe", folder.file("curl.exe"));
    // Must survive the interrupted pass unchanged.
    writeFile(folder.file("site1.pfx"), "old certificate");
    writeFile(folder.file("certs.conf"), "intv=3600\r\ncert=site1.pfx@@1001@@pw@@pfx\r\n"
                                         "cert=site2.pfx@@1002@@pw@@pfx\r\ncert=site3.pfx@@1003@@pw@@pfx\r\n"
                                         "reload=reload.cmd\r\n");
    ASSERT_EQ(install(folder, std::string("/install -n ") + name, name).out, "Halwatch Install OK!\n");
    ASSERT_EQ(controller("start", name).out, "RUNNING\n");
    // The .part file shows stuck curl has begun writing, so the stop lands mid-download; ASSERT,
    // so no stop is timed if it never appears.
    ASSERT_TRUE(waitForFile(folder.file("site1.pfx.part"), 20000));

    // Under 2 s shows the pass did not wait out curl.
    EXPECT_LT(timedStop(), 2000u);
    EXPECT_EQ(waitForContent(folder.stopMarker(), folder.markerText()), folder.markerText());
    // maskTimes turns timestamps into <time>. One pass starts and ends, the first certificate's
    // curl error file cannot be opened, and the reload is skipped because of the error.
    EXPECT_EQ(renewal::maskTimes(readFile(folder.file("Halwatchwinlog.log"))),
              firstRecords + "\r\nRun Schedule Start! <time>\n\n" + "\r\nRun Schedule End! <time>\n\n" + "\t" +
                  folder.file("curlerrors_1001_pfx.txt") + "\n" + "\tCan not open error file!\r\n\n" +
                  "\r\n\tHasERROR No Restart: reload.cmd\n" + lastRecord);
    EXPECT_EQ(readFile(folder.file("site1.pfx")), "old certificate");
    // The first download's partial file is removed, and the second and third certificates are
    // never begun.
    for (const char* never : {"site1.pfx.part", "site2.pfx.part", "site2.pfx", "site3.pfx.part"})
        EXPECT_FALSE(exists(folder.file(never))) << never;
}
