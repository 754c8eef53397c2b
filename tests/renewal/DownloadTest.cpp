// Schedule passes with the real curl (through curl.exe) against the local certificate service.
#include "RenewalSupport.h"

#include "common/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace testsupport;
using namespace renewal;

namespace {

// Each test gets a ProgramDir holding schedule_child.exe and curl.exe, plus the path of the local
// certificate service's state directory, whose files are the certificates it serves.
class Download : public testing::Test {
protected:
    Download() : dir("download", {"schedule_child.exe", "curl.exe"}), state(certserviceState()) {}

    // One pass over the given cert lines, after schedule_child's own arguments; its output, masked.
    std::string pass(const std::string& certLines, const std::string& reload = "reload.cmd",
                     const std::string& clientid = "host-7", const std::string& childArguments = "")
    {
        // Every pass rewrites certs.conf with intv 3600 first, then the given cert lines, clientid
        // and reload, each ending in CR LF.
        writeFile(dir.file("certs.conf"),
                  "intv=3600\r\n" + certLines + "clientid=" + clientid + "\r\nreload=" + reload + "\r\n");
        DWORD start = GetTickCount();
        // The pass time 100000 always goes last, after any extra child arguments.
        std::string out = dir.passes(childArguments.empty() ? "100000" : childArguments + " 100000");
        // GetTickCount counts milliseconds; the subtraction is done in DWORD, so it stays correct
        // across one wrap of the counter.
        seconds = (GetTickCount() - start) / 1000.0;
        const std::string passed = "[100000: lastRunTime 100000]\n";
        // A pass that went ahead ends with its lastRunTime line. Anything else fails the test and
        // returns the output unmasked, for the failure message.
        if (out.size() < passed.size() || out.compare(out.size() - passed.size(), passed.size(), passed) != 0) {
            ADD_FAILURE() << "the pass did not go ahead: " << out;
            return out;
        }
        // The closing line is cut off, and the rest goes through maskTimes and maskCurl, so the
        // expected strings can be exact.
        return maskCurl(maskTimes(out.substr(0, out.size() - passed.size())));
    }

    std::string served(const std::string& name) const { return readFile(state + name); }

    ProgramDir dir;
    std::string state;
    // Wall time of the last pass in seconds, which the timing cases compare with
    // HALWATCH_CURL_MAX_TIME.
    double seconds = 0;
};

const std::string forbidden = "curl: (22) The requested URL returned error: 403";

// curl's message for a transfer of the local service's cut account.
std::string cutLine(const std::string& body)
{
    // The cut account sends half of a body, rounded down, so for 1001 bytes 500 arrive and 501
    // remain to read.
    return "curl: (18) transfer closed with " + std::to_string(body.size() - body.size() / 2) +
           " bytes remaining to read";
}

} // namespace

// Four lines in one pass. Two succeed, and each opens the reload once. A wrong password gets 403
// and keeps the old file, and a line without separators is logged as a format error. Blanks around
// fields are trimmed before the request, and no .part or @@old file remains.
TEST_F(Download, GoodCertificatesReplaceTheirFilesAndOpenTheReloadOnceEach)
{
    writeFile(dir.file("site01.pfx"), "old certificate");
    writeFile(dir.file("wrong.pfx"), "old certificate");
    std::string out = pass("cert=site01.pfx@@site01@@pass01@@pfx\r\n"
                           "cert=wrong.pfx@@site01@@nope@@p12\r\n"
                           "cert=no separators\r\n"
                           "cert= site02.pfx @@ site02 @@ pass02 \r\n");
    EXPECT_EQ(out, downloadArrived("reload.cmd") + downloadFailed(forbidden, "reload.cmd") +
                       logged("\r\nRun Schedule Failed! Format Error! no separators") + downloadArrived("reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site01.pfx")), served("site01.pfx"));
    EXPECT_EQ(readFile(dir.file("site02.pfx")), served("site02.pfx"));
    EXPECT_EQ(readFile(dir.file("wrong.pfx")), "old certificate");
    for (const char* part : {"site01.pfx.part", "wrong.pfx.part", "site02.pfx.part", "site01.pfx@@old",
                             "wrong.pfx@@old", "site02.pfx@@old"})
        EXPECT_FALSE(exists(dir.file(part))) << part;
    EXPECT_TRUE(requested("certsid=site01&downpass=pass01&clientid=host-7&filetype=pfx"));
    EXPECT_TRUE(requested("certsid=site01&downpass=nope&clientid=host-7&filetype=p12"));
    EXPECT_TRUE(requested("certsid=site02&downpass=pass02&clientid=host-7&filetype="));
    EXPECT_EQ(dir.reloads(2), dir.reloaded() + dir.reloaded());
}

// An empty reload setting is passed through. The result is decided line by line, so b.pfx arrives
// between two 403 failures on the same certsid.
TEST_F(Download, EachDownloadIsJudgedByItsOwnErrorFile)
{
    std::string out = pass("cert=a.pfx@@site01@@nope@@pfx\r\ncert=b.pfx@@site01@@pass01@@pfx\r\n"
                           "cert=c.pfx@@site01@@nope@@pfx\r\n",
                           "");
    EXPECT_EQ(out, downloadFailed(forbidden, "") + downloadArrived("") + downloadFailed(forbidden, ""));
    EXPECT_FALSE(exists(dir.file("a.pfx")));
    EXPECT_EQ(readFile(dir.file("b.pfx")), served("site01.pfx"));
    EXPECT_FALSE(exists(dir.file("c.pfx")));
}

// Each case keeps the old certificate and removes the .part file. Only the stalled transfer waits
// out curl's time limit, and no case takes 5 seconds more than it.
TEST_F(Download, FailedTransfersLeaveTheOldCertificateUntouched)
{
    const std::string whole = served("site01.pfx");
    struct Case {
        const char* name;
        const char* certsid;
        std::string curlLine;
        double atLeastSeconds;
    } cases[] = {
        {"a stalled transfer ends at the time limit", "stall01", timedOutLine(whole), HALWATCH_CURL_MAX_TIME},
        {"a transfer cut off", "cut01", cutLine(whole), 0},
        {"a redirect to a sign-on page", "moved01", "curl: (47) Maximum (0) redirects followed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("site.pfx"), "old certificate");
        EXPECT_EQ(pass("cert=site.pfx@@" + std::string(c.certsid) + "@@pass01@@pfx\r\n"),
                  downloadFailed(c.curlLine, "reload.cmd"));
        EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
        EXPECT_FALSE(exists(dir.file("site.pfx.part")));
        EXPECT_GE(seconds, c.atLeastSeconds);
        EXPECT_LT(seconds, HALWATCH_CURL_MAX_TIME + 5);
    }
    // None of the three failures opens the reload.
    EXPECT_EQ(dir.reloads(0), "");
}

// A file named untrusted in the service's state makes curl reject the server's certificate. It is
// removed right after the pass, so later passes see a trusted service again.
TEST_F(Download, AnUntrustedServerCertificateFailsTheDownload)
{
    writeFile(dir.file("site.pfx"), "old certificate");
    writeFile(state + "untrusted", "");
    std::string out = pass("cert=site.pfx@@site01@@pass01@@pfx\r\n");
    DeleteFileA((state + "untrusted").c_str());
    EXPECT_EQ(out, downloadFailed("curl: (60) SSL certificate problem: unable to get local issuer certificate",
                                  "reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
    EXPECT_EQ(dir.reloads(0), "");
}

// A directory with the certificate's name blocks the replacement. The download itself is logged
// clean, then the replace failure; the .part file goes and no reload runs.
TEST_F(Download, ADownloadThatCannotBePutInPlaceIsThrownAway)
{
    CreateDirectoryA(dir.file("site.pfx").c_str(), nullptr);
    EXPECT_EQ(pass("cert=site.pfx@@site01@@pass01@@pfx\r\n"),
              cleanDownload() + logged("\r\n\tCan not replace the certificate file! " + dir.file("site.pfx")) +
                  logged("\r\n\tHasERROR No Restart: reload.cmd"));
    EXPECT_FALSE(exists(dir.file("site.pfx.part")));
    EXPECT_EQ(dir.reloads(0), "");
}

// Neither certificate could be put in place: the next pass puts the old one back before it
// downloads, and its failure leaves the new one where the log named it, until a later
// certificate is in place.
TEST_F(Download, ACertificateKeptByOnePassOutlivesTheNextOnesFailure)
{
    writeFile(dir.file("site.pfx"), "old certificate");
    const std::string good = "cert=site.pfx@@site01@@pass01@@pfx\r\n";
    // With this replace argument the replacement ends in ERROR_UNABLE_TO_MOVE_REPLACEMENT_2. The
    // checks below show where each file went: nothing at site.pfx, the old certificate in @@old,
    // the new one in @@new.
    EXPECT_EQ(pass(good, "reload.cmd", "host-7", "replace=ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:replaced"),
              cleanDownload() + logged("\r\n\tCan not replace the certificate file! " + dir.file("site.pfx")) +
                  logged("\r\n\tNew certificate kept in " + dir.file("site.pfx@@new")) +
                  logged("\r\n\tHasERROR No Restart: reload.cmd"));
    EXPECT_FALSE(exists(dir.file("site.pfx")));
    EXPECT_EQ(readFile(dir.file("site.pfx@@old")), "old certificate");
    EXPECT_EQ(readFile(dir.file("site.pfx@@new")), served("site01.pfx"));

    // A failing next pass moves @@old back to site.pfx and leaves @@new untouched.
    EXPECT_EQ(pass("cert=site.pfx@@site01@@nope@@pfx\r\n"), downloadFailed(forbidden, "reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
    EXPECT_FALSE(exists(dir.file("site.pfx@@old")));
    EXPECT_EQ(readFile(dir.file("site.pfx@@new")), served("site01.pfx"));
    EXPECT_FALSE(exists(dir.file("site.pfx.part")));

    // A successful pass removes both kept files.
    EXPECT_EQ(pass(good), downloadArrived("reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site.pfx")), served("site01.pfx"));
    for (const char* gone : {"site.pfx@@old", "site.pfx@@new", "site.pfx.part"})
        EXPECT_FALSE(exists(dir.file(gone))) << gone;
    EXPECT_EQ(dir.reloads(1), dir.reloaded());
}

// stuck_curl writes a partial output file and sleeps 120 seconds. The pass ends it after the time
// limit, finds no error file, logs that, and keeps the old certificate.
TEST_F(Download, ACurlThatNeverEndsIsEndedAfterItsTimeLimitAndThrownAway)
{
    copyFile(programDirectory() + "stuck_curl.exe", dir.file("curl.exe"));
    writeFile(dir.file("site.pfx"), "old certificate");
    EXPECT_EQ(pass("cert=site.pfx@@site01@@pass01@@pfx\r\n"),
              logged("\r\nRun Schedule Start! <time>\n") + logged("\r\nRun Schedule End! <time>\n") +
                  logged("\t" + dir.file("curlerrors_site01_pfx.txt")) + logged("\tCan not open error file!\r\n") +
                  logged("\r\n\tHasERROR No Restart: reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
    EXPECT_FALSE(exists(dir.file("site.pfx.part")));
    EXPECT_GE(seconds, HALWATCH_CURL_MAX_TIME);
}

// Killed or crashed mid-transfer, curl leaves only its progress meter in its error file.
TEST_F(Download, ACurlThatCrashesMidTransferFailsByItsExitCode)
{
    // crashing_curl leaves only a progress-meter line in its error file, with no "curl:" line, so
    // the logged nonzero exit code marks the failure.
    copyFile(programDirectory() + "crashing_curl.exe", dir.file("curl.exe"));
    writeFile(dir.file("site.pfx"), "old certificate");
    EXPECT_EQ(pass("cert=site.pfx@@site01@@pass01@@pfx\r\n"),
              logged("\r\nRun Schedule Start! <time>\n") + logged("\r\nRun Schedule End! <time>\n") +
                  logged("  % Total    % Received % Xferd  Average Speed   Time    Time     Time  Current") +
                  logged("\r\n") + logged("") + logged("\r\n") + logged("\r\n\tcurl exit code: 3221225477") +
                  logged("\r\n\tHasERROR No Restart: reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
    EXPECT_FALSE(exists(dir.file("site.pfx.part")));
    EXPECT_EQ(dir.reloads(0), "");
}

// An error file left by an earlier download never decides a later one: it goes before curl
// starts, read-only or not, and where it cannot go curl is not started.
TEST_F(Download, AnOldErrorFileGoesBeforeCurlStartsOrTheLineFailsWithoutCurl)
{
    const std::string whole = served("site01.pfx");
    enum Left { readOnly, heldOpen, directory };
    struct Case {
        const char* name;
        Left left;
        const char* certsid;
        const char* oldErrors;
        std::string out; // empty: the line fails without curl
        std::string certificateAfter;
    } cases[] = {
        {"read-only, with an old failure, before a good download", readOnly, "site01", "curl: (6) old failure\n",
         downloadArrived("reload.cmd"), whole},
        {"read-only and clean, before a transfer cut off", readOnly, "cut01", "no error\n",
         downloadFailed(cutLine(whole), "reload.cmd"), "old certificate"},
        {"held open without delete sharing", heldOpen, "site01", "no error\n", "", "old certificate"},
        {"a directory in its place", directory, "site01", nullptr, "", "old certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("site.pfx"), "old certificate");
        const std::string errorFile = dir.file("curlerrors_" + std::string(c.certsid) + "_pfx.txt");
        // Empty except in the held-open case; it is reset after each case so the file can be
        // deleted.
        FileHandle held;
        if (c.left == directory) {
            ASSERT_TRUE(CreateDirectoryA(errorFile.c_str(), nullptr));
        } else {
            writeFile(errorFile, c.oldErrors);
            if (c.left == readOnly) {
                ASSERT_TRUE(SetFileAttributesA(errorFile.c_str(), FILE_ATTRIBUTE_READONLY));
            }
            if (c.left == heldOpen) {
                // As a scanner or a backup tool might.
                held.reset(CreateFileA(errorFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
                ASSERT_TRUE(held);
            }
        }
        // Snapshot of the service's request log; an unchanged log shows that no request was sent.
        const std::string before = requestLog();
        const std::string out = pass("cert=site.pfx@@" + std::string(c.certsid) + "@@pass01@@pfx\r\n");
        // An empty expected output marks the cases where the old error file cannot be removed: the
        // line logs that and fails without starting curl.
        if (c.out.empty()) {
            EXPECT_EQ(out, logged("\r\n\tCan not remove the error file! " + errorFile) +
                               logged("\r\n\tHasERROR No Restart: reload.cmd"));
            EXPECT_EQ(requestLog(), before);
        } else {
            EXPECT_EQ(out, c.out);
        }
        EXPECT_EQ(readFile(dir.file("site.pfx")), c.certificateAfter);
        EXPECT_FALSE(exists(dir.file("site.pfx.part")));
        held.reset();
        DeleteFileA(errorFile.c_str());
        RemoveDirectoryA(errorFile.c_str());
    }
    // Only the first case downloads successfully, so exactly one reload runs.
    EXPECT_EQ(dir.reloads(1), dir.reloaded());
}

// Each value is percent-encoded except '%', so the already-encoded second line sends the same
// request as the raw first one. The clientid "web 01#a" is encoded the same way.
TEST_F(Download, TheServiceGetsTheValuesExactlyAsCertsConfHoldsThem)
{
    // The second line holds the same values, already percent-encoded: they go out as they are.
    std::string out = pass("cert=odd1.pfx@@odd&03@@p&w=1+2 #x@@pfx\r\n"
                           "cert=odd2.pfx@@odd%2603@@p%26w%3D1%2B2%20%23x@@pfx\r\n",
                           "", "web 01#a");
    EXPECT_EQ(out, downloadArrived("") + downloadArrived(""));
    EXPECT_EQ(readFile(dir.file("odd1.pfx")), served("site01.pfx"));
    EXPECT_EQ(readFile(dir.file("odd2.pfx")), served("site01.pfx"));
    EXPECT_TRUE(requested("certsid=odd%2603&downpass=p%26w%3D1%2B2%20%23x&clientid=web%2001%23a&filetype=pfx"));
}

// Logged without their passwords: logs travel further than certs.conf.
TEST_F(Download, LinesThatWouldChangeCurlsCommandLineAreFormatErrorsAndStartNothing)
{
    const struct {
        std::string line, logged;
    } lines[] = {
        {"my \"site\".pfx@@site01@@s3cret01@@pfx", "my \"site\".pfx@@site01@@***"},
        {"\"D:\\My Certs\\site.pfx\"@@1001@@s3cret02@@pfx", "\"D:\\My Certs\\site.pfx\"@@1001@@***"},
        {"site.pfx@@site01 --config evil@@ s3cret03 @@pfx", "site.pfx@@site01 --config evil@@***"},
        {"site.pfx@@site01@@s3cret04@@pfx\t-K\tevil", "site.pfx@@site01@@***"},
        {"site.pfx@@..\\site01@@s3cret05", "site.pfx@@..\\site01@@***"},
        {"site.pfx@@site01@@s3cret06@@p|fx@@x", "site.pfx@@site01@@***"},
        // A password that holds "@@" splits into a filetype with a blank.
        {"site.pfx@@site01@@s3c@@ret07 x@@pfx", "site.pfx@@site01@@***"},
    };
    std::string certs, expected;
    for (const auto& l : lines) {
        certs += "cert=" + l.line + "\r\n";
        expected += logged("\r\nRun Schedule Failed! Format Error! " + l.logged);
    }
    const std::string before = requestLog();
    const std::string out = pass(certs);
    EXPECT_EQ(out, expected);
    // "s3c" and "ret0" appear in every password of the table, so finding neither shows that no
    // password reached the output.
    EXPECT_EQ(out.find("s3c"), std::string::npos);
    EXPECT_EQ(out.find("ret0"), std::string::npos);
    EXPECT_EQ(requestLog(), before);
    EXPECT_FALSE(exists(dir.file("site.pfx")));
    EXPECT_EQ(dir.reloads(0), "");
}

// The empty01 account answers without a body. The download is clean, but the empty result is
// refused, so the old file stays and no reload runs.
TEST_F(Download, AnAnswerWithNoBodyLeavesTheOldCertificate)
{
    writeFile(dir.file("site.pfx"), "old certificate");
    EXPECT_EQ(pass("cert=site.pfx@@empty01@@pass01@@pfx\r\n"),
              cleanDownload() + logged("\r\n\tEmpty certificate file! " + dir.file("site.pfx")) +
                  logged("\r\n\tHasERROR No Restart: reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
    EXPECT_FALSE(exists(dir.file("site.pfx.part")));
    EXPECT_EQ(dir.reloads(0), "");
}

// Hidden and system marks are set on the old file first. The replaced file must end with exactly
// the attributes read back before the pass.
TEST_F(Download, ARenewedCertificateKeepsTheAttributesOfTheFileItReplaces)
{
    writeFile(dir.file("site.pfx"), "old certificate");
    const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(SetFileAttributesA(dir.file("site.pfx").c_str(), marks));
    const DWORD attributes = GetFileAttributesA(dir.file("site.pfx").c_str());
    ASSERT_EQ(attributes & marks, marks);
    EXPECT_EQ(pass("cert=site.pfx@@site01@@pass01@@pfx\r\n"), downloadArrived("reload.cmd"));
    EXPECT_EQ(readFile(dir.file("site.pfx")), served("site01.pfx"));
    EXPECT_EQ(GetFileAttributesA(dir.file("site.pfx").c_str()), attributes);
    EXPECT_FALSE(exists(dir.file("site.pfx.part")));
    EXPECT_EQ(dir.reloads(1), dir.reloaded());
}
