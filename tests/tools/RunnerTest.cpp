#include "tools/common/AnsiText.h"
#include "tools/common/CommandRunner.h"

#include "support/TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

using namespace testsupport;

namespace {

std::wstring streamChild(const std::string& arguments)
{
    return widen("\"" + programDirectory() + "stream_child.exe\" " + arguments);
}

std::string run(const std::string& arguments)
{
    CStringA result = runCommand(streamChild(arguments).c_str());
    return std::string(result.GetString(), static_cast<size_t>(result.GetLength()));
}

std::string pattern(char first, size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(first + i % 26);
    return bytes;
}

TEST(RunCommand, JoinsTheStreamsOfAChildThatEnds)
{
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.arguments), c.expected) << c.name;
}

TEST(RunCommand, DrainsBothStreamsAtOnceAndKeepsTheFirst100KBOfEach)
{
    ULONGLONG start = GetTickCount64();
    std::string result = run("flood:307200");
    ULONGLONG took = GetTickCount64() - start;
    EXPECT_EQ(result, pattern('a', 102400) + "\n" + pattern('A', 102400));
    EXPECT_LT(took, 20000u) << "the child was held by a full pipe";
}

TEST(RunCommand, ReadsUntilAGrandchildHoldingThePipesHasEnded)
{
    ULONGLONG start = GetTickCount64();
    std::string result = run("out:early\\n err:e spawn sleep:1500 out:late err:l");
    ULONGLONG took = GetTickCount64() - start;
    EXPECT_EQ(result, "early\nlate\nel");
    EXPECT_GE(took, 1500u);
}

TEST(RunCommand, AProgramThatDoesNotExistGivesERRORCP)
{
    EXPECT_STREQ(runCommand(L"no-such-program-3f9c.exe arg").GetString(), "ERRORCP");
    EXPECT_STREQ(runCommand(L"").GetString(), "ERRORCP");
}

TEST(RunCommand, LeavesTheCallersCommandLineAlone)
{
    const std::wstring line = streamChild("out:x");
    std::wstring copy = line;
    runCommand(copy.c_str());
    EXPECT_EQ(copy, line);
}

class ThreadLocale : public testing::Test {
protected:
    void TearDown() override { SetThreadLocale(saved_); }
    LCID saved_ = GetThreadLocale();
};

TEST_F(ThreadLocale, AnsiToWideUsesTheThreadsCodePage)
{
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
    struct Case {
        const wchar_t* text;
        std::string expected;
    } cases[] = {
        {L"Thumbprint:AB12", "[Thumbprint:AB12]\n"},
        {L"caf\u00e9", "[caf\xE9]\n"},
        {L"a\u3000b\u20acc", "[a?b?c]\n"},
    };
    for (const auto& c : cases) {
        RunResult r = testsupport::run(L"\"" + widen(programDirectory()) + L"console_child.exe\" \"" + c.text + L"\"");
        EXPECT_EQ(r.out, c.expected + "narrow \xE9\r\n");
        EXPECT_EQ(r.err, "");
    }
}

} // namespace
