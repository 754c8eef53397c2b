/*
 * Tests running Linux programs from Windows code under Wine, through bridge_run.exe and through
 * standins::runLinux. The argument cases check that Windows command-line quoting reaches the Linux
 * argv unchanged. The stream cases check that stdout, stderr and the exit code come back
 * byte-exact. Further tests cover a missing program, the working directory, the environment,
 * standard input, and that no scratch files are left in TMP.
 */
#include "common/LinuxBridge.h"
#include "common/WinePaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace testsupport;

namespace {

// The executable path is quoted because the test program's directory may hold blanks; tail is
// appended as raw command-line text.
RunResult bridge(const std::wstring& tail, const std::wstring& workingDir = L"",
                 const std::vector<std::wstring>& extraEnv = {})
{
    return run(L"\"" + widen(programDirectory()) + L"bridge_run.exe\" " + tail, workingDir, 60000, extraEnv);
}

// Written out by hand, so the quoting under test is not also the quoting that builds the case.
struct ArgumentCase {
    // Becomes the test's name suffix through the lambda at instantiation.
    const char* name;
    // Command-line text after the program, in Windows quoting.
    std::wstring tail;
    // Each argument printed inside angle brackets, so blanks and empty arguments show.
    std::string printed;
};

class BridgeArguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(BridgeArguments, ReachTheLinuxArgvUnchanged)
{
    // printf reuses its format for every remaining argument, so each argument comes out once in
    // its own brackets.
    RunResult r = bridge(L"/usr/bin/printf \"<%s>\" " + GetParam().tail);
    EXPECT_EQ(r.out, GetParam().printed);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exitCode, 0u);
}

// Under Windows rules a backslash is literal unless it precedes a quote: "end\\" on the command
// line gives end\, and \\\" gives \". The é case arrives as UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Tricky, BridgeArguments,
    testing::Values(ArgumentCase{"Plain", L"plain", "<plain>"},
                    ArgumentCase{"Blanks", L"\"two words\" \"tab\there\"", "<two words><tab\there>"},
                    ArgumentCase{"EmptyBetween", L"a \"\" b", "<a><><b>"},
                    ArgumentCase{"EmptyLast", L"a \"\"", "<a><>"},
                    ArgumentCase{"Quotes", L"\"say \\\"hi\\\"\" \\\"bare", "<say \"hi\"><\"bare>"},
                    ArgumentCase{"Backslashes", L"back\\slash \"end\\\\\" \\\\\\\"", "<back\\slash><end\\><\\\">"},
                    ArgumentCase{"ShellCharacters", L"\"a&b|c;d>e\" $HOME 'single' * `id`",
                                 "<a&b|c;d>e><$HOME><'single'><*><`id`>"},
                    ArgumentCase{"Percent", L"100% %s", "<100%><%s>"},
                    ArgumentCase{"NonAscii", L"caf\u00e9", "<caf\xc3\xa9>"}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

struct StreamCase {
    const char* name;
    std::wstring script;
    std::string out;
    std::string err;
    unsigned long exitCode;
};

class BridgeStreams : public testing::TestWithParam<StreamCase> {};

TEST_P(BridgeStreams, ComeBackByteExactWithTheExitCode)
{
    // The script is wrapped in double quotes, so sh receives it as one -c argument; the scripts
    // inside use only single quotes.
    RunResult r = bridge(L"/bin/sh -c \"" + GetParam().script + L"\"");
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, GetParam().err);
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
}

// NulAndHighBytes passes an explicit length of 4, because the embedded NUL would otherwise end the
// string; Large writes 300000 and 200000 bytes to the two streams.
INSTANTIATE_TEST_SUITE_P(
    Programs, BridgeStreams,
    testing::Values(StreamCase{"Silent", L"exit 0", "", "", 0},
                    StreamCase{"Both", L"printf 'out\\nline'; printf 'err\\r\\n' >&2; exit 7", "out\nline", "err\r\n", 7},
                    StreamCase{"NulAndHighBytes", L"printf 'a\\000b\\377'; exit 255", std::string("a\0b\xff", 4), "",
                               255},
                    StreamCase{"Large", L"head -c 300000 /dev/zero; head -c 200000 /dev/zero >&2",
                               std::string(300000, '\0'), std::string(200000, '\0'), 0}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST(Bridge, MissingProgramEndsWith127)
{
    RunResult r = bridge(L"/nonexistent/program arg");
    // The missing program ends with exit code 127, and stderr names it.
    EXPECT_EQ(r.exitCode, 127u);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("/nonexistent/program"), std::string::npos) << r.err;
}

TEST(Bridge, RunsInTheCallersWorkingDirectory)
{
    TempDir dir("bridge-cwd");
    std::string expected = standins::unixPath(widen(dir.path()));
    // Trailing slashes are stripped because pwd prints none.
    while (!expected.empty() && expected.back() == '/')
        expected.pop_back();
    RunResult r = bridge(L"/bin/pwd", widen(dir.path()));
    EXPECT_EQ(r.out, expected + "\n");
}

TEST(Bridge, PassesTheWindowsEnvironment)
{
    // A value with a blank and an ampersand shows it is passed whole, with no shell splitting.
    RunResult r = bridge(L"/usr/bin/printenv HALWATCH_BRIDGE_PROBE", L"", {L"HALWATCH_BRIDGE_PROBE=a b&c"});
    EXPECT_EQ(r.out, "a b&c\n");
}

TEST(Bridge, FeedsStandardInputAndLeavesNoScratchFiles)
{
    TempDir temp("bridge-scratch");
    wchar_t previous[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"TMP", previous, MAX_PATH);
    // TMP points at a fresh directory, so any scratch file would land there; the old value is
    // restored right after the run.
    SetEnvironmentVariableW(L"TMP", widen(temp.path()).c_str());

    // 14 bytes including CRLF and an embedded NUL, so the length is given explicitly.
    std::string input("line 1\r\n\0tail", 14);
    standins::LinuxCommand command;
    command.program = "/bin/cat";
    command.input = &input;
    standins::LinuxRun result = standins::runLinux(command);
    SetEnvironmentVariableW(L"TMP", previous);

    // On failure, prints runLinux's reason.
    EXPECT_TRUE(result.ran) << result.failure;
    EXPECT_EQ(result.out, input);
    // Only an empty directory can be removed.
    EXPECT_TRUE(RemoveDirectoryA(temp.path().c_str()));
}

} // namespace
