// Schedule passes with the real curl (through curl.exe) against the local certificate service.
#include "RenewalSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <regex>

using namespace testsupport;
using namespace renewal;

namespace {

const std::string timeLines = logged("\r\nRun Schedule Start! <time>\n") + logged("\r\nRun Schedule End! <time>\n");
const std::string progress =
    logged("  % Total    % Received % Xferd  Average Speed   Time    Time     Time  Current") + logged("\r\n") +
    logged("                                 Dload  Upload   Total   Spent    Left  Speed") + logged("\r\n") +
    logged("<progress>") + logged("\r\n");

std::string arrived(const std::string& reload)
{
    return timeLines + progress + logged("") + logged("\r\n") + logged("\r\n\tNeed Restart: " + reload) +
           (reload.empty() ? "" : logged("\r\n\tRun Execute Reload! " + reload));
}

std::string failed(const std::string& curlLine, const std::string& reload)
{
    return timeLines + progress + logged(curlLine) + logged("\r\n") + logged("\r\n\tHasERROR No Restart: " + reload);
}

std::string url(const std::string& query) { return "/vornhub.qel?qelv=downloadcertauto&" + query; }

class Download : public testing::Test {
protected:
    Download() : dir("download"), state(certserviceState())
    {
        copyFile(programDirectory() + "curl.exe", dir.file("curl.exe"));
        writeFile(dir.file("reload.cmd"), "echo reloaded in %CD%>> reloads.txt\r\n");
    }

    // One pass over the given cert lines, its output with the times and progress masked.
    std::string pass(const std::string& certLines, const std::string& reload = "reload.cmd")
    {
        writeFile(dir.file("certs.conf"), "intv=3600\r\n" + certLines + "clientid=host-7\r\nreload=" + reload + "\r\n");
        DWORD start = GetTickCount();
        std::string out = dir.passes("100000");
        seconds = (GetTickCount() - start) / 1000.0;
        const std::string passed = "[100000: lastRunTime 100000]\n";
        if (out.size() < passed.size() || out.compare(out.size() - passed.size(), passed.size(), passed) != 0) {
            ADD_FAILURE() << "the pass did not go ahead: " << out;
            return out;
        }
        return maskProgress(maskTimes(out.substr(0, out.size() - passed.size())));
    }

    std::string served(const std::string& name) { return readFile(state + name); }

    // Waits for the reload command's runs to be written down, and a little longer for strays.
    std::string reloads(size_t expected)
    {
        std::string lines;
        for (int waited = 0; waited < 20000; waited += 200) {
            if (exists(dir.file("reloads.txt")))
                lines = readFile(dir.file("reloads.txt"));
            if (std::count(lines.begin(), lines.end(), '\n') >= static_cast<long>(expected))
                break;
            Sleep(200);
        }
        Sleep(500);
        return exists(dir.file("reloads.txt")) ? readFile(dir.file("reloads.txt")) : "";
    }

    bool requested(const std::string& target)
    {
        std::string log = readFile(state + "requests.log");
        return log.find("\n" + target + "\n") != std::string::npos || log.rfind(target + "\n", 0) == 0;
    }

    ProgramDir dir;
    std::string state;
    double seconds = 0;
};

} // namespace

TEST_F(Download, GoodCertificatesReplaceTheirFilesAndOpenTheReloadOnceEach)
{
    writeFile(dir.file("site01.pfx"), "old certificate");
    writeFile(dir.file("wrong.pfx"), "old certificate");
    std::string out = pass("cert=site01.pfx@@site01@@pass01@@pfx\r\n"
                           "cert=wrong.pfx@@site01@@nope@@p12\r\n"
                           "cert=no separators\r\n"
                           "cert= site02.pfx @@ site02 @@ pass02 \r\n");
    EXPECT_EQ(out, arrived("reload.cmd") +
                       failed("curl: (22) The requested URL returned error: 403", "reload.cmd") +
                       logged("\r\nRun Schedule Failed! Format Error! no separators") + arrived("reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site01.pfx")), served("site01.pfx"));
    EXPECT_EQ(readFile(dir.file("site02.pfx")), served("site02.pfx"));
    EXPECT_EQ(readFile(dir.file("wrong.pfx")), "old certificate");
    for (const char* part : {"site01.pfx.part", "wrong.pfx.part", "site02.pfx.part"})
        EXPECT_FALSE(exists(dir.file(part))) << part;
    EXPECT_TRUE(requested(url("certsid=site01&downpass=pass01&clientid=host-7&filetype=pfx")));
    EXPECT_TRUE(requested(url("certsid=site01&downpass=nope&clientid=host-7&filetype=p12")));
    EXPECT_TRUE(requested(url("certsid=site02&downpass=pass02&clientid=host-7&filetype=")));
    const std::string inDirectory = "reloaded in " + dir.path().substr(0, dir.path().size() - 1) + "\r\n";
    EXPECT_EQ(reloads(2), inDirectory + inDirectory);
}

TEST_F(Download, EachDownloadIsJudgedByItsOwnErrorFile)
{
    std::string out = pass("cert=a.pfx@@site01@@nope@@pfx\r\ncert=b.pfx@@site01@@pass01@@pfx\r\n"
                           "cert=c.pfx@@site01@@nope@@pfx\r\n",
                           "");
    const std::string forbidden = "curl: (22) The requested URL returned error: 403";
    EXPECT_EQ(out, failed(forbidden, "") + arrived("") + failed(forbidden, ""));
    EXPECT_FALSE(exists(dir.file("a.pfx")));
    EXPECT_EQ(readFile(dir.file("b.pfx")), served("site01.pfx"));
    EXPECT_FALSE(exists(dir.file("c.pfx")));
}

TEST_F(Download, FailedTransfersLeaveTheOldCertificateUntouched)
{
    const std::string whole = served("site01.pfx");
    const std::string remaining = std::to_string(whole.size() - whole.size() / 2);
    struct Case {
        const char* name;
        const char* certsid;
        std::string curlLine;
        double atLeastSeconds;
    } cases[] = {
        {"a stalled transfer ends at the time limit", "stall01",
         "curl: (28) Operation timed out after <n> milliseconds with " + std::to_string(whole.size() / 2) +
             " out of " + std::to_string(whole.size()) + " bytes received",
         HALWATCH_CURL_MAX_TIME},
        {"a transfer cut off", "cut01", "curl: (18) transfer closed with " + remaining + " bytes remaining to read", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("site.pfx"), "old certificate");
        std::string out = pass("cert=site.pfx@@" + std::string(c.certsid) + "@@pass01@@pfx\r\n");
        out = std::regex_replace(out, std::regex("after [0-9]+ milliseconds"), "after <n> milliseconds");
        EXPECT_EQ(out, failed(c.curlLine, "reload.cmd"));
        EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
        EXPECT_FALSE(exists(dir.file("site.pfx.part")));
        EXPECT_GE(seconds, c.atLeastSeconds);
        EXPECT_LT(seconds, HALWATCH_CURL_MAX_TIME + 5);
    }
    EXPECT_EQ(reloads(0), "");
}

TEST_F(Download, AnUntrustedServerCertificateFailsTheDownload)
{
    writeFile(dir.file("site.pfx"), "old certificate");
    writeFile(state + "untrusted", "");
    std::string out = pass("cert=site.pfx@@site01@@pass01@@pfx\r\n");
    DeleteFileA((state + "untrusted").c_str());
    EXPECT_EQ(out, failed("curl: (60) SSL certificate problem: unable to get local issuer certificate", "reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
    EXPECT_EQ(reloads(0), "");
}

TEST_F(Download, ADownloadThatCannotBePutInPlaceIsThrownAway)
{
    CreateDirectoryA(dir.file("site.pfx").c_str(), nullptr);
    std::string out = pass("cert=site.pfx@@site01@@pass01@@pfx\r\n");
    EXPECT_EQ(out, timeLines + progress + logged("") + logged("\r\n") +
                       logged("\r\n\tCan not replace the certificate file! " + dir.file("site.pfx")) +
                       logged("\r\n\tHasERROR No Restart: reload.cmd"));
    EXPECT_FALSE(exists(dir.file("site.pfx.part")));
    EXPECT_EQ(reloads(0), "");
}

TEST_F(Download, ACurlThatNeverEndsIsEndedAfterItsTimeLimitAndThrownAway)
{
    copyFile(programDirectory() + "stuck_curl.exe", dir.file("curl.exe"));
    writeFile(dir.file("site.pfx"), "old certificate");
    std::string out = pass("cert=site.pfx@@site01@@pass01@@pfx\r\n");
    EXPECT_EQ(out, timeLines + logged("\t" + dir.file("curlerrors_site01_pfx.txt")) +
                       logged("\tCan not open error file!\r\n") + logged("\r\n\tHasERROR No Restart: reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
    EXPECT_FALSE(exists(dir.file("site.pfx.part")));
    EXPECT_GE(seconds, HALWATCH_CURL_MAX_TIME);
}
