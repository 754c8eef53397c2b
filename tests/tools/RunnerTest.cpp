/*
 * Tests runCommand by running stream_child.exe, a helper beside the test program that writes to
 * its standard output and error as its arguments say. The tests check the joined text, the byte
 * limits, how soon the call returns, grandchildren that keep the pipes open, and the ChildExit
 * report. A fixture sets the thread locale so that toThreadAnsi and ansiToWide can be checked
 * against that locale's code page, and it restores the locale after each test. The last test runs
 * console_child.exe and compares its wide and narrow output bytes.
 */
#include "tools/common/AnsiText.h"
#include "tools/common/CommandRunner.h"

#include "support/TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Quotes the helper's full path so that a program directory with blanks still names one program;
// the arguments follow unquoted, so each blank-separated word reaches the helper as its own
// argument.
std::wstring streamChild(const std::string& arguments)
{
    return widen("\"" + programDirectory() + "stream_child.exe\" " + arguments);
}

std::string run(const std::string& arguments)
{
    CStringA result = runCommand(streamChild(arguments).c_str());
    // Builds the string from GetLength rather than stopping at the first NUL, so any NUL that
    // runCommand left in would show up in the comparison.
    return std::string(result.GetString(), static_cast<size_t>(result.GetLength()));
}

// Uses the same pattern the helper's flood writes: letters from first, cycling through 26, so
// pattern('a', 28) is the alphabet followed by "ab".
std::string pattern(char first, size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(first + i % 26);
    return bytes;
}

TEST(RunCommand, JoinsTheStreamsOfAChildThatEnds)
{
    // Escapes such as \n reach the helper as two characters, which it turns into bytes. The
    // expectations show standard output first, then a newline and standard error only when both
    // are non-empty, whatever order the writes came in, with each stream cut at its first NUL.
    struct Case {
        const char* name;
        const char* arguments;
        std::string expected;
    } cases[] = {
        {"no output", "", ""},
        {"standard output only", "out:abc\\r\\n", "abc\r\n"},
        {"standard error only", "err:oops\\n", "oops\n"},
        {"both, error written first", "err:E\\n out:O\\n", "O\n\nE\n"},
        {"both, no line ends", "out:O err:E", "O\nE"},
        {"bytes unconverted", "out:caf\\xE9 err:\\xFF", "caf\xE9\n\xFF"},
        {"NUL in standard output", "out:ab\\0cd err:ef", "ab\nef"},
        {"NUL first in standard output", "out:\\0cd err:ef", "ef"},
        {"NUL in standard error", "out:ab err:e\\0f", "ab\ne"},
        {"several writes in order", "out:1 err:a out:2 err:b out:3", "123\nab"},
        {"writes of nothing between them", "out:a out: out:b err: err:c err:", "ab\nc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.arguments), c.expected) << c.name;
}

TEST(RunCommand, DrainsBothStreamsAtOnceAndKeepsTheFirst100KBOfEach)
{
    ULONGLONG start = GetTickCount64();
    // The helper writes 300 KB to standard output and only then 300 KB to standard error. If one
    // pipe were read to its end before the other, the child would stay blocked on the full second
    // pipe, and the time bound catches that.
    std::string result = run("flood:307200");
    ULONGLONG took = GetTickCount64() - start;
    // Each stream keeps 102400 bytes of its own pattern, and the two are joined by a newline.
    EXPECT_EQ(result, pattern('a', 102400) + "\n" + pattern('A', 102400));
    EXPECT_LT(took, 20000u) << "the child was held by a full pipe";
}

TEST(RunCommand, ReturnsAsSoonAsTheChildHasWrittenItsLastByteAndEnded)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> delays;
    // Takes seven runs; the median, delays[3] after sorting, keeps one slow start from deciding
    // the result.
    for (int i = 0; i < 7; ++i) {
        // The helper's last bytes are "at" followed by its performance counter. The counter is
        // system-wide, so subtracting it from the value read here gives the time between the last
        // write and the return.
        std::string result = run("out:at stamp");
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        // Stops the test here rather than letting stoll throw on output that lacks the prefix.
        ASSERT_EQ(result.rfind("at", 0), 0u) << result;
        long long written = std::stoll(result.substr(2));
        // Converts counts to milliseconds: with a frequency of 10,000,000 and a gap of 500,000
        // counts, the delay is 50 ms.
        delays.push_back(1000.0 * double(now.QuadPart - written) / double(frequency.QuadPart));
    }
    std::sort(delays.begin(), delays.end());
    std::cout << "from the last byte written to the return: median " << delays[delays.size() / 2] << " ms\n";
    // A process's exit takes its own time; the bound leaves room for a loaded machine, not a poll.
    EXPECT_LT(delays[delays.size() / 2], 200.0);
}

TEST(RunCommand, ReadsUntilAGrandchildHoldingThePipesHasEnded)
{
    ULONGLONG start = GetTickCount64();
    // The child stops at spawn and ends, while a copy of it, sharing these pipes, runs the
    // remaining arguments. The copy writes "late" and "l" after 1500 ms, so both must appear in
    // the result and the call cannot return sooner.
    std::string result = run("out:early\\n err:e spawn sleep:1500 out:late err:l");
    ULONGLONG took = GetTickCount64() - start;
    EXPECT_EQ(result, "early\nlate\nel");
    EXPECT_GE(took, 1500u);
}

TEST(RunCommand, AProgramThatDoesNotExistGivesERRORCP)
{
    // A name that no program has and an empty command line both fail to start, and each gives the
    // literal text ERRORCP instead of output.
    EXPECT_STREQ(runCommand(L"no-such-program-3f9c.exe arg").GetString(), "ERRORCP");
    EXPECT_STREQ(runCommand(L"").GetString(), "ERRORCP");
}

TEST(RunCommand, TellsHowTheChildEnded)
{
    // Each case seeds exit with the opposite flags and the code 77, so every field must be written
    // by runCommand; the not-started case expects the code reset to 0. The code 2148532311 is
    // above 2^31, which checks that all 32 bits survive.
    struct Case {
        const char* name;
        std::wstring commandLine;
        std::string result;
        bool started;
        bool ended;
        DWORD code;
    } cases[] = {
        {"success", streamChild("out:fine"), "fine", true, true, 0},
        {"failure after output", streamChild("out:partly err:refused exit:1"), "partly\nrefused", true, true, 1},
        {"a code beyond a byte", streamChild("exit:2148532311"), "", true, true, 2148532311u},
        {"a grandchild that outlives it", streamChild("out:early spawn sleep:500 out:late"), "earlylate", true, true, 0},
        {"not started", L"no-such-program-3f9c.exe arg", "ERRORCP", false, false, 0},
    };
    for (const auto& c : cases) {
        ChildExit exit;
        exit.started = !c.started;
        exit.ended = !c.ended;
        exit.code = 77;
        CStringA result = runCommand(c.commandLine.c_str(), &exit);
        EXPECT_EQ(std::string(result.GetString()), c.result) << c.name;
        EXPECT_EQ(exit.started, c.started) << c.name;
        EXPECT_EQ(exit.ended, c.ended) << c.name;
        EXPECT_EQ(exit.code, c.code) << c.name;
        EXPECT_EQ(exit.succeeded(), c.ended && c.code == 0) << c.name;
    }
}

TEST(RunCommand, LeavesTheCallersCommandLineAlone)
{
    const std::wstring line = streamChild("out:x");
    std::wstring copy = line;
    // The call gets the buffer of copy itself, so any writing into the command line would show as
    // a difference from line.
    runCommand(copy.c_str());
    EXPECT_EQ(copy, line);
}

class ThreadLocale : public testing::Test {
protected:
    void TearDown() override { SetThreadLocale(saved_); }
    // saved_ is read when the fixture is built, before the test changes the locale, and TearDown
    // puts it back so that later tests run in the original locale.
    LCID saved_ = GetThreadLocale();
};

TEST_F(ThreadLocale, ToThreadAnsiConvertsWhatTheThreadsCodePageHolds)
{
    // The English locale's code page holds é but not the CJK character, which comes back as ?,
    // while the Russian locale's code page gives each Cyrillic letter one byte.
    struct Case {
        LANGID language;
        std::wstring text;
        std::string expected;
    } cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"", ""},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"0A1B2C3D4E5F60718293A4B5C6D7E8F901234567",
         "0A1B2C3D4E5F60718293A4B5C6D7E8F901234567"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"caf\u00e9 \u4e00", "caf\xE9 ?"},
        {MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA), L"\u0410\u0431", "\xC0\xE1"},
        // No ANSI code page of its own: the thread's code page is UTF-8 here, three bytes a character.
        {MAKELANGID(LANG_HINDI, SUBLANG_HINDI_INDIA), L"\u0939\u093f\u0928\u094d\u0926\u0940 x",
         "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80 x"},
    };
    for (const auto& c : cases) {
        // Stops the test if the locale cannot be set, since every expectation rests on that
        // locale's code page.
        ASSERT_TRUE(SetThreadLocale(MAKELCID(c.language, SORT_DEFAULT)));
        CStringA narrow = toThreadAnsi(CStringW(c.text.c_str()));
        // Puts the length in the failure message, since the bytes of a wrong conversion may not
        // print.
        EXPECT_EQ(std::string(narrow.GetString(), static_cast<size_t>(narrow.GetLength())), c.expected)
            << narrow.GetLength();
    }
}

TEST_F(ThreadLocale, AnsiToWideUsesTheThreadsCodePage)
{
    // In the English locale's code page the byte 0x80 reads as the euro sign, which shows that the
    // thread's code page is used rather than Latin-1.
    struct Case {
        LANGID language;
        const char* text;
        std::wstring expected;
    } cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "", L""},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "SHA1 Fingerprint=AB:CD\r\n", L"SHA1 Fingerprint=AB:CD\r\n"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "caf\xE9 \x80", L"caf\u00e9 \u20ac"},
        {MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA), "\xC0\xE1", L"\u0410\u0431"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetThreadLocale(MAKELCID(c.language, SORT_DEFAULT)));
        EXPECT_EQ(std::wstring(ansiToWide(c.text).GetString()), c.expected) << c.text;
    }
}

TEST(Console, WideTextInTheDefaultLocaleNarrowTextAsBytes)
{
    // In the default locale, the wide output keeps é as one byte and turns the ideographic space
    // and the euro sign into ?, while the narrow output passes its bytes as they are.
    struct Case {
        const wchar_t* text;
        std::string expected;
    } cases[] = {
        {L"Thumbprint:AB12", "[Thumbprint:AB12]\n"},
        {L"caf\u00e9", "[caf\xE9]\n"},
        {L"a\u3000b\u20acc", "[a?b?c]\n"},
    };
    for (const auto& c : cases) {
        // Qualified because the run in this file's unnamed namespace would otherwise be found
        // first.
        RunResult r = testsupport::run(L"\"" + widen(programDirectory()) + L"console_child.exe\" \"" + c.text + L"\"");
        EXPECT_EQ(r.out, c.expected + "narrow \xE9\r\n");
        EXPECT_EQ(r.err, "");
    }
}

} // namespace
