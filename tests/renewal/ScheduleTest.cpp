/*
 * Runs schedule_child.exe in a fresh program directory over a list of pass times given as seconds,
 * and compares its whole console output with text built from log pieces. After each pass it prints
 * after(): the pass's time and the lastRunTime it leaves. A pass that went ahead therefore shows
 * its own time, and one that did not shows the earlier value. A "next" in the list puts certs.next
 * in place of certs.conf and prints "[next: in place]", so tests can edit the settings between
 * passes. The cases cover the interval gate, a curl.exe that cannot run, over-long lines and the
 * text encoding of certs.conf.
 */
#include "RenewalSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace testsupport;
using namespace renewal;

namespace {

// With no curl.exe in the directory, every pass that goes ahead prints this. In these tests it
// marks the passes that went ahead.
const std::string notFound = logged("\r\ncurl.exe Not Found! ");

std::string after(const std::string& pass, long long last)
{
    // For example, after("1005", 1000) yields "[1005: lastRunTime 1000]\n".
    return "[" + pass + ": lastRunTime " + std::to_string(last) + "]\n";
}

} // namespace

TEST(Schedule, GoesAheadOncePerIntervalAndOnlyWithIntervalAndCertificate)
{
    // With intv=5, the pass at 1000 goes ahead and sets lastRunTime 1000; 1001 to 1004 wait and
    // 1005 goes. With intv 60 then 120 the later line rules, so 1119 waits and 1120 goes.
    // Intervals of 3 or 4, a negative, missing or upper-case intv, or no cert line leave
    // lastRunTime at 0.
    struct Case {
        const char* name;
        const char* config; // nullptr: no certs.conf; "/": a directory of that name
        std::string passes;
        std::string out;
    } cases[] = {
        {"no certs.conf", nullptr, "1000", after("1000", 0)},
        {"certs.conf is a directory", "/", "1000", after("1000", 0)},
        {"curl.exe missing: once per interval, not once a second", "intv=5\ncert=a@@b@@c\n",
         "1000 1001 1002 1003 1004 1005 1006 1009 1010",
         notFound + after("1000", 1000) + after("1001", 1000) + after("1002", 1000) + after("1003", 1000) +
             after("1004", 1000) + notFound + after("1005", 1005) + after("1006", 1005) + after("1009", 1005) +
             notFound + after("1010", 1010)},
        {"intv 4", "intv=4\ncert=a@@b@@c\n", "1000 2000", after("1000", 0) + after("2000", 0)},
        {"negative intv", "intv=-60\ncert=a@@b@@c\n", "1000", after("1000", 0)},
        {"intv in other letters", "INTV=60\ncert=a@@b@@c\n", "1000", after("1000", 0)},
        {"no intv", "cert=a@@b@@c\n", "1000", after("1000", 0)},
        {"no cert", "intv=60\n", "1000", after("1000", 0)},
        {"an empty cert value still counts", "intv=60\ncert=\n", "1000", notFound + after("1000", 1000)},
        {"60 then 120", "intv=60\nintv=120\ncert=a@@b@@c\n", "1000 1090 1119 1120",
         notFound + after("1000", 1000) + after("1090", 1000) + after("1119", 1000) + notFound + after("1120", 1120)},
        {"60 then 3", "intv=60\nintv=3\ncert=a@@b@@c\n", "1000 5000", after("1000", 0) + after("5000", 0)},
        {"the first pass goes ahead at once", "intv=86400\ncert=a@@b@@c\n", "1700000000 1700000001",
         notFound + after("1700000000", 1700000000) + after("1700000001", 1700000000)},
        {"a clock set back waits until the interval has passed again", "intv=10\ncert=a@@b@@c\n", "2000 1990 2009 2010",
         notFound + after("2000", 2000) + after("1990", 2000) + after("2009", 2000) + notFound + after("2010", 2010)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new directory, so no file from one case reaches the next.
        ProgramDir dir("schedule", {"schedule_child.exe"});
        // A directory named certs.conf must act like no file: only the time line is printed.
        if (c.config != nullptr && std::string(c.config) == "/")
            CreateDirectoryA(dir.file("certs.conf").c_str(), nullptr);
        else if (c.config != nullptr)
            writeFile(dir.file("certs.conf"), c.config);
        EXPECT_EQ(dir.passes(c.passes), c.out);
    }
}

TEST(Schedule, ACurlThatCannotStartFailsEveryDownloadAndLeavesTheOldFiles)
{
    ProgramDir dir("schedule", {"schedule_child.exe"});
    // A curl.exe that exists but cannot be executed. Each download fails to produce an error file
    // and ends in HasERROR without a restart.
    writeFile(dir.file("curl.exe"), "not a program");
    writeFile(dir.file("certs.conf"), "intv=60\nreload=reload.cmd\n"
                                      "cert=site.pfx@@id1@@pw@@pfx\ncert=bad line\ncert=other.pfx@@id2@@pw\n");
    writeFile(dir.file("site.pfx"), "old certificate");
    // Left by an earlier download; it must not decide this one.
    writeFile(dir.file("curlerrors_id1_pfx.txt"), "no error\n");

    // The error-file name joins the id and the fourth field. "id1" and "pfx" give
    // curlerrors_id1_pfx.txt; other.pfx has no fourth field, which gives curlerrors_id2_.txt.
    auto failed = [&](const std::string& errorFile) {
        return logged("\r\nRun Schedule Start! <time>\n") + logged("\r\nRun Schedule End! <time>\n") +
               logged("\t" + dir.file(errorFile)) + logged("\tCan not open error file!\r\n") +
               logged("\r\n\tHasERROR No Restart: reload.cmd");
    };
    EXPECT_EQ(maskTimes(dir.passes("1000")), failed("curlerrors_id1_pfx.txt") +
                                                 logged("\r\nRun Schedule Failed! Format Error! bad line") +
                                                 failed("curlerrors_id2_.txt") + after("1000", 1000));
    // The old certificate stays byte for byte. reloads(0) returns at once, then waits half a
    // second for any stray run of reload.cmd.
    EXPECT_EQ(readFile(dir.file("site.pfx")), "old certificate");
    EXPECT_EQ(dir.reloads(0), "");
}

TEST(Schedule, LongLinesAreReportedByEachPassThatGoesAheadBeforeItsCertificates)
{
    ProgramDir dir("schedule", {"schedule_child.exe"});
    writeFile(dir.file("curl.exe"), "not a program");
    const std::string longLine = "reload=" + std::string(1100, 'r');
    // Two 1100-character reload lines surround the cert line. Each is reported before Run Schedule
    // Start, yet the later short reload line still applies, as the HasERROR line naming reload.cmd
    // shows.
    writeFile(dir.file("certs.conf"), "intv=60\r\n" + longLine + "\r\ncert=site.pfx@@id1@@pw@@pfx\r\n" + longLine +
                                          "\r\nreload=reload.cmd\r\n");
    const std::string tooLong = logged("\r\nRun Schedule Failed! Line Too Long! ");
    const std::string pass =
        tooLong + tooLong + logged("\r\nRun Schedule Start! <time>\n") + logged("\r\nRun Schedule End! <time>\n") +
        logged("\t" + dir.file("curlerrors_id1_pfx.txt")) + logged("\tCan not open error file!\r\n") +
        logged("\r\n\tHasERROR No Restart: reload.cmd");
    // With a 60-second interval, 1000 and 1060 go ahead and repeat the two reports. 1001 and 1059
    // print only their time line.
    EXPECT_EQ(maskTimes(dir.passes("1000 1001 1059 1060")),
              pass + after("1000", 1000) + after("1001", 1000) + after("1059", 1000) + pass + after("1060", 1060));
}

// A long intv line, or a long only cert line, stops every pass: the first check that reads
// certs.conf with those bytes says so, once, whether it goes ahead or not.
TEST(Schedule, LongLinesThatStopEveryPassAreReportedOnceByTheFirstCheckThatReadsThem)
{
    const std::string tooLong = logged("\r\nRun Schedule Failed! Line Too Long! ");
    const std::string longCert = "cert=site.pfx@@id1@@pw@@" + std::string(1100, 'p');
    // Padded with spaces, so the length alone makes the line too long.
    const std::string longIntv = "intv=60" + std::string(1100, ' ');
    const std::string longReload = "reload=" + std::string(1100, 'r');
    const std::string next = "[next: in place]\n";
    // In "the intv line, and one more", both long lines are reported at 1000 and 1001 prints
    // nothing more. Reports follow the file's content: identical bytes written again stay silent.
    // A new file reports each of its long lines once, even on a pass that does not go ahead, as at
    // 1002.
    struct Case {
        const char* name;
        std::string config; // empty: no certs.conf at the start
        std::string nextConfig; // what "next" puts in its place
        std::string passes;
        std::string out;
    } cases[] = {
        {"the only cert line", "intv=60\r\n" + longCert + "\r\n", "", "1000 1001 1060 1061",
         tooLong + after("1000", 0) + after("1001", 0) + after("1060", 0) + after("1061", 0)},
        {"the intv line, and one more", longIntv + "\r\ncert=a@@b@@c\r\n" + longReload + "\r\n", "", "1000 1001",
         tooLong + tooLong + after("1000", 0) + after("1001", 0)},
        {"after an intv line that stops the reading", "intv=3\r\n" + longCert + "\r\ncert=a@@b@@c\r\n", "",
         "1000 1001", tooLong + after("1000", 0) + after("1001", 0)},
        {"no certs.conf at the start: the first pass that finds one", "", "intv=60\n" + longCert + "\n",
         "1000 1001 next 1002 1003", after("1000", 0) + after("1001", 0) + next + tooLong + after("1002", 0) +
                                         after("1003", 0)},
        {"passes that go ahead later report them as before", "intv=60\n" + longCert + "\n",
         "intv=60\n" + longCert + "\ncert=a@@b@@c\n", "1000 next 1001 1002 1061",
         tooLong + after("1000", 0) + next + tooLong + notFound + after("1001", 1001) + after("1002", 1001) +
             tooLong + notFound + after("1061", 1061)},
        {"an edit that stops every pass: the next check says so, once", "intv=60\ncert=a@@b@@c\n",
         "intv=60\n" + longCert + "\n", "1000 next 1060 1061",
         notFound + after("1000", 1000) + next + tooLong + after("1060", 1000) + after("1061", 1000)},
        {"an edit while not due: every long line of the new file, once", "intv=60\ncert=a@@b@@c\n" + longReload,
         "intv=60\ncert=a@@b@@c\n" + longReload + "\n" + longCert + "\n", "1000 1001 next 1002 1003",
         tooLong + notFound + after("1000", 1000) + after("1001", 1000) + next + tooLong + tooLong +
             after("1002", 1000) + after("1003", 1000)},
        {"the same bytes written again are not reported again", "intv=60\r\n" + longCert + "\r\n",
         "intv=60\r\n" + longCert + "\r\n", "1000 next 1001 1002",
         tooLong + after("1000", 0) + next + after("1001", 0) + after("1002", 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir dir("schedule", {"schedule_child.exe"});
        if (!c.config.empty())
            writeFile(dir.file("certs.conf"), c.config);
        if (!c.nextConfig.empty())
            writeFile(dir.file("certs.next"), c.nextConfig);
        EXPECT_EQ(dir.passes(c.passes), c.out);
    }
}

// What Windows editors and PowerShell write: UTF-8 is read past its byte-order mark; UTF-16 has
// no line to read, and the first check that finds it says so, once for each new content.
TEST(Schedule, AUtf8ByteOrderMarkIsSkippedAndUtf16IsReportedOnce)
{
    const std::string settings = "intv=60\r\ncert=a@@b@@c\r\n";
    // A byte-order mark, then each character with a zero byte after it (little-endian) or before
    // it (big-endian). Only ASCII text is used, so this is valid UTF-16.
    auto utf16 = [](const std::string& text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : text)
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return bytes;
    };
    const std::string isUtf16 = logged("\r\nRun Schedule Failed! certs.conf is UTF-16! ");
    const std::string next = "[next: in place]\n";
    // An edited UTF-16 file is new content and is reported again. Once saved as UTF-8, the pass at
    // 1001 goes ahead at once.
    struct Case {
        const char* name;
        std::string config;
        std::string nextConfig; // what "next" puts in its place
        std::string passes;
        std::string out;
    } cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + settings, "", "1000", notFound + after("1000", 1000)},
        {"UTF-16 LE", utf16(settings, false), "", "1000 1001", isUtf16 + after("1000", 0) + after("1001", 0)},
        {"UTF-16 BE", utf16(settings, true), "", "1000 1001", isUtf16 + after("1000", 0) + after("1001", 0)},
        {"UTF-16 edited: said again", utf16(settings, false), utf16("intv=120\r\n" + settings, false),
         "1000 next 1001 1002", isUtf16 + after("1000", 0) + next + isUtf16 + after("1001", 0) + after("1002", 0)},
        {"UTF-16 saved again as UTF-8", utf16(settings, false), settings, "1000 next 1001",
         isUtf16 + after("1000", 0) + next + notFound + after("1001", 1001)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir dir("schedule", {"schedule_child.exe"});
        // certs.conf is always written here, because every case tests a particular encoding of it.
        writeFile(dir.file("certs.conf"), c.config);
        if (!c.nextConfig.empty())
            writeFile(dir.file("certs.next"), c.nextConfig);
        EXPECT_EQ(dir.passes(c.passes), c.out);
    }
}
