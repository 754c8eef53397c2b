// Renewals through the running Halwatch service, with the real curl and the local certificate service.
#include "RenewalSupport.h"
#include "common/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace testsupport;
using namespace renewal;

namespace {

// The log lines a service start writes, each passed through logged(). The tests build whole
// expected logs by joining these pieces in order.
const std::string serviceStarted =
    logged("Prepare Start Wrapper Service.\r\n") + logged("Wrapper Service Started.\r\n");
const std::string serviceEnded = logged("Wrapper Service End.\r\n");

// Counts matches that do not overlap, since each search resumes after the end of the last match: "
// Restart: " twice in a log gives 2.
size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// A Halwatch service installed from a program directory of its own, removed again at the end.
// Its clientid is its name, which tells its requests from those of other tests.
class ServiceRenewal : public testing::Test {
protected:
    // The service name carries the current test's name, so each test installs its own service and
    // configure() writes that name as clientid. SetUp asserts that the manager handle opened, and
    // every call below uses it.
    ServiceRenewal()
        : dir("service", {"Halwatch.exe", "curl.exe"}), state(certserviceState()),
          name(std::string("HalwatchRenewal") + testing::UnitTest::GetInstance()->current_test_info()->name()),
          manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(manager);
        // Clears a service of the same name left by an earlier run before /install.
        removeService();
        RunResult r = run(widen("\"" + dir.file("Halwatch.exe") + "\" /install -n " + name));
        ASSERT_EQ(r.out, "Halwatch Install OK!\n");
    }

    void TearDown() override { removeService(); }

    void configure(const std::string& certLines)
    {
        // Rewrites certs.conf whole, so a call while the service runs replaces its configuration.
        // Each certLines entry must end in CRLF because clientid follows directly.
        writeFile(dir.file("certs.conf"),
                  "intv=3600\r\n" + certLines + "clientid=" + name + "\r\nreload=reload.cmd\r\n");
    }

    void start()
    {
        ServiceHandle service(OpenServiceA(manager.get(), name.c_str(), SERVICE_START));
        ASSERT_TRUE(service);
        // Wine refuses a start that overlaps another slow one; it goes through when tried again.
        ASSERT_TRUE(waitUntil(
            [&] { return StartServiceA(service.get(), 0, nullptr) || GetLastError() != ERROR_SERVICE_REQUEST_TIMEOUT; },
            30000));
        // A successful StartService only sends the request, so the running state is waited for
        // separately.
        ASSERT_TRUE(waitUntil([&] { return status() == SERVICE_RUNNING; }, 30000));
    }

    void stop()
    {
        ServiceHandle service(OpenServiceA(manager.get(), name.c_str(), SERVICE_STOP));
        SERVICE_STATUS ignored;
        // Only sends the stop request and ignores failure. Callers wait with stopped().
        ControlService(service.get(), SERVICE_CONTROL_STOP, &ignored);
    }

    DWORD status()
    {
        ServiceHandle service(OpenServiceA(manager.get(), name.c_str(), SERVICE_QUERY_STATUS));
        SERVICE_STATUS current{};
        // Gives 0, which is no service state, when the service cannot be opened or queried, so
        // waits for RUNNING or STOPPED keep polling.
        if (!service || !QueryServiceStatus(service.get(), &current))
            return 0;
        return current.dwCurrentState;
    }

    bool stopped()
    {
        return waitUntil([&] { return status() == SERVICE_STOPPED; }, 60000);
    }

    void removeService()
    {
        ServiceHandle service(OpenServiceA(manager.get(), name.c_str(), DELETE));
        if (!service)
            return;
        // The service is stopped and waited for before it is deleted, so the next SetUp can
        // install the same name.
        if (status() != SERVICE_STOPPED) {
            stop();
            EXPECT_TRUE(stopped());
        }
        DeleteService(service.get());
    }

    std::string log() const
    {
        // A log that does not exist yet reads as empty, so counting starts from zero.
        return exists(dir.file("Halwatchwinlog.log")) ? readFile(dir.file("Halwatchwinlog.log")) : "";
    }

    // Waits for this many judgements in the log.
    bool judged(size_t downloads)
    {
        // Waits for an exact count: if more judgements appear before a poll sees the wanted
        // number, the wait runs to its timeout.
        return waitUntil([&] { return count(log(), " Restart: ") == downloads; }, 60000);
    }

    ProgramDir dir;
    std::string state;
    std::string name;
    ServiceHandle manager;
};

} // namespace

TEST_F(ServiceRenewal, GoodCertificatesArriveAndReloadOnceEachAWrongPasswordChangesNothing)
{
    // Seeded so the test can check that the failed download leaves the old content.
    writeFile(dir.file("wrong.pfx"), "old certificate");
    configure("cert=site01.pfx@@site01@@pass01@@pfx\r\ncert=wrong.pfx@@site01@@nope@@p12\r\n"
              "cert=site02.pfx@@site02@@pass02@@pfx\r\n");
    start();
    // Three cert lines give three judgements: two arrivals and one 403 for the wrong password.
    ASSERT_TRUE(judged(3)) << log();
    // Passes go on once a second; with the interval not passed they add nothing.
    Sleep(2500);
    stop();
    ASSERT_TRUE(stopped());
    EXPECT_EQ(maskCurl(maskTimes(log())),
              serviceStarted + downloadArrived("reload.cmd") +
                  downloadFailed("curl: (22) The requested URL returned error: 403", "reload.cmd") +
                  downloadArrived("reload.cmd") + serviceEnded);
    EXPECT_EQ(readFile(dir.file("site01.pfx")), readFile(state + "site01.pfx"));
    EXPECT_EQ(readFile(dir.file("site02.pfx")), readFile(state + "site02.pfx"));
    EXPECT_EQ(readFile(dir.file("wrong.pfx")), "old certificate");
    EXPECT_TRUE(requested("certsid=site01&downpass=pass01&clientid=" + name + "&filetype=pfx"));
    // Two reloads, one for each certificate that arrived, and none for the refused one.
    EXPECT_EQ(dir.reloads(2), dir.reloaded() + dir.reloaded());
}

TEST_F(ServiceRenewal, AnUntrustedServerCertificateChangesNothing)
{
    writeFile(dir.file("site.pfx"), "old certificate");
    configure("cert=site.pfx@@site01@@pass01@@pfx\r\n");
    // With this file in the certificate service's state directory, the expected result is curl's
    // error 60.
    writeFile(state + "untrusted", "");
    start();
    bool done = judged(1);
    // Deleted before the assert, because a failing ASSERT returns at once and would leave the file
    // behind for later tests.
    DeleteFileA((state + "untrusted").c_str());
    ASSERT_TRUE(done) << log();
    stop();
    ASSERT_TRUE(stopped());
    EXPECT_EQ(
        maskCurl(maskTimes(log())),
        serviceStarted +
            downloadFailed("curl: (60) SSL certificate problem: unable to get local issuer certificate", "reload.cmd") +
            serviceEnded);
    EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
    EXPECT_EQ(dir.reloads(0), "");
}

TEST_F(ServiceRenewal, ALongOnlyCertLineIsReportedOnceAfterTheStartThoughNoPassGoesAhead)
{
    const std::string tooLong = logged("\r\nRun Schedule Failed! Line Too Long! ");
    // A filetype of 1100 bytes pushes the line over the length limit. No download happens, so the
    // log is compared without masking.
    configure("cert=site.pfx@@site01@@pass01@@" + std::string(1100, 'p') + "\r\n");
    start();
    ASSERT_TRUE(waitUntil([&] { return log().find(tooLong) != std::string::npos; }, 30000)) << log();
    // Passes go on once a second and add nothing.
    Sleep(2500);
    stop();
    ASSERT_TRUE(stopped());
    // Exactly one report, though several passes run during the sleep.
    EXPECT_EQ(log(), serviceStarted + tooLong + serviceEnded);
    EXPECT_FALSE(exists(dir.file("site.pfx")));
}

// The usual way such a line arrives: an edit while the service runs.
TEST_F(ServiceRenewal, AnEditThatStopsEveryPassIsReportedOnceWhileTheServiceRuns)
{
    const std::string tooLong = logged("\r\nRun Schedule Failed! Line Too Long! ");
    configure("cert=site01.pfx@@site01@@pass01@@pfx\r\n");
    start();
    ASSERT_TRUE(judged(1)) << log();
    // The edit lands while the service runs. The download made before it stays the only reload.
    configure("cert=site01.pfx@@site01@@pass01@@" + std::string(1100, 'p') + "\r\n");
    ASSERT_TRUE(waitUntil([&] { return log().find(tooLong) != std::string::npos; }, 30000)) << log();
    Sleep(2500);
    stop();
    ASSERT_TRUE(stopped());
    EXPECT_EQ(maskCurl(maskTimes(log())), serviceStarted + downloadArrived("reload.cmd") + tooLong + serviceEnded);
    EXPECT_EQ(dir.reloads(1), dir.reloaded());
}
