#include "tools/common/CommandRunner.h"
#include "tools/common/OutputPipe.h"
#include "tools/common/PipeSecurity.h"

#include "common/UniqueHandle.h"
#include "support/TestSupport.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

std::string run(const std::wstring& commandLine)
{
    CStringA result = runCommand(commandLine.c_str());
    return std::string(result.GetString(), static_cast<size_t>(result.GetLength()));
}

std::wstring child(const char* program, const std::string& arguments = "")
{
    return widen("\"" + programDirectory() + program + "\" " + arguments);
}

// What another process could do: create pipes of the given names before the runner does. The
// default descriptor lets everyone read them.
std::vector<FileHandle> takeNames(const std::vector<std::wstring>& names, DWORD instances)
{
    std::vector<FileHandle> taken;
    for (const std::wstring& name : names) {
        taken.emplace_back(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, instances, 0, 0, 0,
                                            nullptr));
        EXPECT_TRUE(taken.back()) << GetLastError();
    }
    return taken;
}

// The names the runner used to give its pipes: "halwatch-runner-PID-N", N counting from 1 in
// each process.
std::vector<std::wstring> formerNames()
{
    std::vector<std::wstring> names;
    for (int n = 1; n <= 512; ++n)
        names.push_back(L"\\\\.\\pipe\\halwatch-runner-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(n));
    return names;
}

std::string ownSid()
{
    KernelHandle token;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()));
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    EXPECT_TRUE(GetTokenInformation(token.get(), TokenUser, buffer, sizeof buffer, &size));
    char* text = nullptr;
    EXPECT_TRUE(ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text));
    LocalMemory<char> owned(text);
    return owned.get();
}

struct HandleReport {
    std::string type, name, sddl;
};

// pipe_child's report on its standard output and standard error, by "out" and "err".
std::vector<HandleReport> describeChildStreams()
{
    std::istringstream lines(run(child("pipe_child.exe")));
    std::vector<HandleReport> reports;
    std::string which;
    for (const char* expected : {"out", "err"}) {
        HandleReport report;
        lines >> which >> report.type >> report.name;
        std::getline(lines, report.sddl);
        EXPECT_EQ(which, expected);
        if (!report.sddl.empty())
            report.sddl.erase(0, 1);
        reports.push_back(report);
    }
    return reports;
}

TEST(RunnerPipes, NamesOfTheFormerPatternTakenBeforehandDoNotStopARun)
{
    struct Case {
        const char* name;
        DWORD instances;
    } cases[] = {
        // Windows and Wine both refused the runner such a name: "ERROR".
        {"taken with one instance", 1},
        // Windows refused it too; Wine gave the runner a second instance, and the runner's write
        // end connected to the first: the child wrote to the other process, the runner got nothing.
        {"taken with any number of instances", PIPE_UNLIMITED_INSTANCES},
    };
    for (const auto& c : cases) {
        std::vector<FileHandle> taken = takeNames(formerNames(), c.instances);
        EXPECT_EQ(run(child("stream_child.exe", "out:x err:y")), "x\ny") << c.name;
    }
}

TEST(RunnerPipes, EachNameCarriesASecretOfItsOwn)
{
    const std::regex pattern("\\\\halwatch-runner-" + std::to_string(GetCurrentProcessId()) +
                             "-[0-9]+-([0-9a-f]{32})");
    std::set<std::string> secrets;
    for (int i = 0; i < 2; ++i) {
        for (const HandleReport& report : describeChildStreams()) {
            std::smatch parts;
            ASSERT_TRUE(std::regex_match(report.name, parts, pattern)) << report.name;
            secrets.insert(parts[1]);
        }
    }
    EXPECT_EQ(secrets.size(), 4u);
}

// Wine keeps a pipe's descriptor and shows it through the child's handle, but checks none of it
// when a pipe is opened or an instance created: only the descriptor itself can be seen here.
TEST(RunnerPipes, TheChildsStreamsArePipesOwnedByAndOpenToThisUserAlone)
{
    const std::string sid = ownSid();
    for (const HandleReport& report : describeChildStreams()) {
        EXPECT_EQ(report.type, std::to_string(FILE_TYPE_PIPE)) << report.name;
        EXPECT_EQ(report.sddl, "O:" + sid + "D:P(A;;FA;;;" + sid + ")") << report.name;
    }
}

TEST(OutputPipe, ANameFoundTakenIsReplacedByTheNextAFewTimes)
{
    std::vector<std::wstring> takenNames;
    for (int i = 0; i < OutputPipe::nameAttempts; ++i)
        takenNames.push_back(unguessablePipeName());
    // One instance each: Wine finds a name taken only when its instances are all in use.
    std::vector<FileHandle> taken = takeNames(takenNames, 1);

    for (int takenFirst = 0; takenFirst <= OutputPipe::nameAttempts; ++takenFirst) {
        int asked = 0;
        OutputPipe pipe;
        bool created = pipe.create([&] {
            ++asked;
            return asked <= takenFirst ? takenNames[asked - 1] : unguessablePipeName();
        });
        const bool enoughAttempts = takenFirst < OutputPipe::nameAttempts;
        EXPECT_EQ(created, enoughAttempts) << takenFirst;
        EXPECT_EQ(asked, enoughAttempts ? takenFirst + 1 : OutputPipe::nameAttempts) << takenFirst;
        if (created) {
            DWORD flags = 0;
            EXPECT_TRUE(GetHandleInformation(pipe.childEnd(), &flags));
            EXPECT_TRUE(flags & HANDLE_FLAG_INHERIT);
        }
    }
}

TEST(OutputPipe, NoNameNoPipe)
{
    OutputPipe pipe;
    int asked = 0;
    EXPECT_FALSE(pipe.create([&] {
        ++asked;
        return std::wstring();
    }));
    EXPECT_EQ(asked, 1);
}

} // namespace
