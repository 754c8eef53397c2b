/*
 * Tests reading certs.conf: readConfigFile loads the bytes, parsePassConfig turns them into a
 * PassConfig for a pass at a given time, countLongLines counts lines too long to read, and
 * intervalPassed compares times. Read gathers one parse outcome into a comparable value. readBytes
 * writes the bytes to a temporary file and reads them back before parsing, so every case also
 * checks that round trip.
 */
#include "Config.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace testsupport;

namespace {

// goesOn is parsePassConfig's result: it is false when an intv line stops the reading, and no
// later line is then taken.
struct Read {
    bool goesOn;
    std::int32_t intv;
    std::vector<std::string> certs;
    std::string clientid;
    std::string reload;
    // Defaults to 0, so cases that leave it out expect no long lines.
    int longLines = 0;
};

bool operator==(const Read& a, const Read& b)
{
    return a.goesOn == b.goesOn && a.intv == b.intv && a.certs == b.certs && a.clientid == b.clientid &&
           a.reload == b.reload && a.longLines == b.longLines;
}

void PrintTo(const Read& r, std::ostream* os)
{
    *os << (r.goesOn ? "goes on" : "stops") << ", intv " << r.intv << ", certs {";
    for (const std::string& c : r.certs)
        *os << testing::PrintToString(c) << " ";
    *os << "}, clientid " << testing::PrintToString(r.clientid) << ", reload " << testing::PrintToString(r.reload)
        << ", " << r.longLines << " long lines";
}

// Read from a file at pass time 1000000 with the given last run.
Read readBytes(const std::string& bytes, std::int64_t lastRun = 0)
{
    TempDir dir("config");
    writeFile(dir.file("certs.conf"), bytes);
    std::string read;
    if (!readConfigFile(dir.file("certs.conf"), read) || read != bytes) {
        ADD_FAILURE() << "certs.conf was not read as written";
        return {};
    }
    PassConfig config;
    // With pass time 1000000 and lastRun 0, an intv of 1000000 seconds or less has passed.
    bool goesOn = parsePassConfig(read, 1000000, lastRun, config);
    return {goesOn, config.intv, config.certs, config.clientid, config.reload, config.longLines};
}

const std::string longValue(1100, 'x');

} // namespace

// Lines end at LF, with an optional CR before it. A UTF-8 byte-order mark counts only at the very
// start of the file, and '#' starts a comment only in the first column. Blanks around key and
// value are trimmed; a tab is trimmed only where the number parse skips it before intv's digits.
// Keys are case-sensitive. clientid defaults to "default", and a later clientid or reload replaces
// an earlier one. Every cert line is kept, empty and duplicate ones included.
TEST(Config, ReadsLinesAsTheFileHoldsThem)
{
    struct Case {
        const char* name;
        std::string bytes;
        Read read;
    } cases[] = {
        {"CR LF", "intv=60\r\ncert=a@@b@@c\r\nclientid=host\r\nreload=r.cmd\r\n",
         {true, 60, {"a@@b@@c"}, "host", "r.cmd"}},
        {"LF", "intv=60\ncert=a@@b@@c\nclientid=host\nreload=r.cmd\n", {true, 60, {"a@@b@@c"}, "host", "r.cmd"}},
        {"last line without line end", "intv=60\ncert=x", {true, 60, {"x"}, "default", ""}},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBFintv=60\ncert=x", {true, 60, {"x"}, "default", ""}},
        {"the mark anywhere else is text", "intv=60\n\xEF\xBB\xBF" "cert=x", {true, 60, {}, "default", ""}},
        {"comments", "#intv=4\nintv=60\n#cert=a\ncert=b\n#", {true, 60, {"b"}, "default", ""}},
        {"# after a blank is a key", " #cert=a\ncert=b\nintv=60", {true, 60, {"b"}, "default", ""}},
        {"lines without =", "cert a@@b@@c\nintv 4\n\nintv=60\ncert=b", {true, 60, {"b"}, "default", ""}},
        {"blanks around key and value", "  intv  =  60  \n cert = a@@b@@c \nreload = x.cmd ",
         {true, 60, {"a@@b@@c"}, "default", "x.cmd"}},
        {"tab before the number", "intv=\t60\ncert=a", {true, 60, {"a"}, "default", ""}},
        {"tab around a key", "\tclientid=x\nclientid\t=y\nintv=60", {true, 60, {}, "default", ""}},
        {"tab in a value stays", "cert=\ta@@b@@c\t\nclientid= \tx", {true, 0, {"\ta@@b@@c\t"}, "\tx", ""}},
        {"keys are case-sensitive", "INTV=60\nCert=a\ncert=b", {true, 0, {"b"}, "default", ""}},
        {"no intv", "cert=a\nclientid=c", {true, 0, {"a"}, "c", ""}},
        {"no cert", "intv=60\nclientid=c", {true, 60, {}, "c", ""}},
        {"empty clientid", "clientid=\nintv=60", {true, 60, {}, "", ""}},
        {"last clientid and reload win", "clientid=a\nreload=r1\nclientid=b\nreload=r2", {true, 0, {}, "b", "r2"}},
        {"reload holding =", "reload=cmd /c set x=1 = y", {true, 0, {}, "default", "cmd /c set x=1 = y"}},
        {"every cert line counts", "cert=a\ncert=\ncert=a", {true, 0, {"a", "", "a"}, "default", ""}},
        {"Ctrl-Z and lone CR are text", "cert=a\x1a\rb\nintv=60", {true, 60, {"a\x1a\rb"}, "default", ""}},
        {"a cert line beyond 1023 characters is skipped whole", "cert=" + longValue + "\ncert=b\nintv=60",
         {true, 60, {"b"}, "default", "", 1}},
        {"a cut reload value is not used", "reload=r.cmd\nreload=" + longValue + "\r\nintv=60",
         {true, 60, {}, "default", "r.cmd", 1}},
        {"a long intv line is not read", "intv=60\nintv=" + std::string(1100, '9') + "\ncert=a",
         {true, 60, {"a"}, "default", "", 1}},
        {"a long comment counts too", "#" + longValue + "\nintv=60", {true, 60, {}, "default", "", 1}},
        {"every long line counts", "cert=" + longValue + "\n" + longValue + "\ncert=" + longValue,
         {true, 0, {}, "default", "", 3}},
        {"1023 characters and CR LF", "cert=" + longValue.substr(0, 1018) + "\r\nintv=60",
         {true, 60, {longValue.substr(0, 1018)}, "default", ""}},
        {"1023 characters, last line", "cert=" + longValue.substr(0, 1018),
         {true, 0, {longValue.substr(0, 1018)}, "default", ""}},
        {"1024 characters and CR LF", "cert=" + longValue.substr(0, 1019) + "\r\nintv=60",
         {true, 60, {}, "default", "", 1}},
        {"1023 characters and a CR that ends no line", "cert=" + longValue.substr(0, 1018) + "\r",
         {true, 0, {}, "default", "", 1}},
        {"an intv line that stops reading", "cert=a\nintv=4\ncert=b\nclientid=c", {false, 4, {"a"}, "default", ""}},
        {"60 then 3", "intv=60\nintv=3\ncert=a", {false, 3, {}, "default", ""}},
    };
    // A line holds at most 1023 characters before its LF, and a CR before the LF does not count.
    // So "cert=" plus 1018 x's is read, while plus 1019 is skipped whole and counted in longLines.
    // A final CR with no LF after it is a character of the line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readBytes(c.bytes), c.read);
    }
}

// intv is read as signed decimal: leading blanks and '+' are accepted and digits stop at the first
// non-digit, so "0x10" gives 0 and no digits give 0. Values beyond 32 bits clamp to INT_MAX or
// INT_MIN. A value below 5 stops the reading, and so does one above the 1000000 seconds since
// lastRun 0.
TEST(Config, ReadsIntervalsAsSigned32BitDecimalNumbers)
{
    struct Case {
        std::string value;
        bool goesOn;
        std::int32_t intv;
    } cases[] = {
        {"4", false, 4},
        {"5", true, 5},
        {"0x10", false, 0},
        {"+7", true, 7},
        {" 12abc", true, 12},
        {"12 34", true, 12},
        {"", false, 0},
        {"abc", false, 0},
        {"-5", false, -5},
        {"2147483647", false, INT_MAX},
        {"99999999999", false, INT_MAX},
        {"-99999999999", false, INT_MIN},
        {"999999", true, 999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Read read = readBytes("intv=" + c.value + "\ncert=a");
        EXPECT_EQ(read.intv, c.intv);
        EXPECT_EQ(read.goesOn, c.goesOn);
        EXPECT_EQ(read.certs.size(), c.goesOn ? 1u : 0u);
    }
}

// At pass time 1000000 with intervals 60 and 120: 90 seconds since the last run passes 60 but not
// 120, so the reading stops at intv=120 and drops the cert. 120 seconds passes both. 59 seconds
// stops at the first line and leaves intv at 60.
TEST(Config, StopsAtTheFirstIntervalNotYetPassed)
{
    EXPECT_EQ(readBytes("intv=60\nintv=120\ncert=a", 1000000 - 90), (Read{false, 120, {}, "default", ""}));
    EXPECT_EQ(readBytes("intv=60\nintv=120\ncert=a", 1000000 - 120), (Read{true, 120, {"a"}, "default", ""}));
    EXPECT_EQ(readBytes("intv=60\nintv=120\ncert=a", 1000000 - 59), (Read{false, 60, {}, "default", ""}));
}

// Counted over the whole file, also beyond an intv line that stops the reading.
TEST(Config, CountsEveryLongLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        int longLines;
    } cases[] = {
        {"empty", "", 0},
        {"after an intv line that stops the reading", "intv=3\n" + longValue + "\ncert=a\n" + longValue, 2},
        {"1023 characters and CR LF", longValue.substr(0, 1023) + "\r\n", 0},
        {"1024 characters, last line", longValue.substr(0, 1024), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countLongLines(c.bytes), c.longLines) << c.name;
}

// TempDir starts empty, so certs.conf does not exist here.
TEST(Config, AMissingFileStopsThePass)
{
    TempDir dir("config");
    std::string bytes;
    EXPECT_FALSE(readConfigFile(dir.file("certs.conf"), bytes));
}

// True once passTime minus lastRun, taken in 64 bits, reaches intv. For example, 100 - 95 = 5
// reaches 5, while 100 - 96 does not. A lastRun after passTime never passes, 4000000000 seconds
// exceed INT_MAX, and a negative intv has always passed.
TEST(IntervalPassed, ComparesSignedDifferences)
{
    struct Case {
        std::int64_t passTime, lastRun;
        std::int32_t intv;
        bool passed;
    } cases[] = {
        {100, 95, 5, true},
        {100, 96, 5, false},
        {100, 0, 5, true},
        {100, 200, 5, false},
        {4000000000LL, 0, INT_MAX, true},
        {2000000000LL, 0, INT_MAX, false},
        {0, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.passTime << " " << c.lastRun << " " << c.intv);
        EXPECT_EQ(intervalPassed(c.passTime, c.lastRun, c.intv), c.passed);
    }
}
