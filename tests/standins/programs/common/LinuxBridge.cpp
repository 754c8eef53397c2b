/*
 * Carries out a Linux run under Wine: it makes a scratch directory, starts /bin/sh with a script
 * that runs the program under timeout with its streams redirected into that directory, then polls
 * for the exit-code file. The LinuxRun result holds either the program's code and captured output
 * with ran set, or a failure text and a bridge exit code. The ScratchDir deletes its files when
 * runLinux returns, so the output is copied into strings first.
 */
#include "LinuxBridge.h"

#include "CommandLine.h"
#include "Files.h"
#include "ScratchDir.h"
#include "Text.h"
#include "WinePaths.h"
#include "tests/support/EnvironmentBlock.h"
#include "common/UniqueHandle.h"

#include <cstdlib>

namespace standins {

namespace {

// $1 scratch dir, $2 stdin, $3 time limit, then the program and its arguments. The exit code is
// renamed into place so the Windows side never reads it half written.
const wchar_t runnerScript[] =
    L"d=$1 in=$2 limit=$3; shift 3; "
    L"/usr/bin/timeout -k 5 \"$limit\" \"$@\" <\"$in\" >\"$d/out\" 2>\"$d/err\"; "
    L"echo $? >\"$d/code.part\" && mv \"$d/code.part\" \"$d/code\"";

// Beyond the Linux side's own limit and its kill grace.
constexpr ULONGLONG waitLimitMs = (linuxRunLimitSeconds + 30) * 1000ull;
// At 20 ms the loop checks about fifty times a second, up to (900 + 30) * 1000 = 930000 ms in all.
constexpr DWORD pollMs = 20;

LinuxRun failed(std::string why)
{
    LinuxRun run;
    run.failure = std::move(why);
    return run;
}

} // namespace

LinuxRun runLinux(const LinuxCommand& command)
{
    ScratchDir scratch;
    if (!scratch)
        return failed("cannot create a scratch directory");
    std::string unixScratch = unixPath(scratch.path());
    std::wstring shell = windowsPath("/bin/sh");
    if (unixScratch.empty() || shell.empty())
        return failed("no Wine path mapping");
    // The stdin path below is built by appending "in", so the directory needs its trailing slash.
    if (unixScratch.back() != '/')
        unixScratch.push_back('/');

    std::string stdinPath = "/dev/null";
    if (command.input) {
        if (!writeFileBytes(scratch.file(L"in"), *command.input))
            return failed("cannot write standard input");
        stdinPath = unixScratch + "in";
    }
    std::wstring outFile = scratch.file(L"out"), errFile = scratch.file(L"err"), codeFile = scratch.file(L"code");
    // Registered only so the scratch directory deletes a code.part the script leaves behind.
    scratch.file(L"code.part");

    // The script takes "sh" as $0, then the scratch directory, stdin path and time limit as $1 to
    // $3; the program and its arguments follow as "$@".
    std::vector<std::wstring> argv = {L"/bin/sh",
                                      L"-c",
                                      runnerScript,
                                      L"sh",
                                      fromUtf8(unixScratch),
                                      fromUtf8(stdinPath),
                                      std::to_wstring(linuxRunLimitSeconds),
                                      fromUtf8(command.program)};
    argv.insert(argv.end(), command.args.begin(), command.args.end());
    std::wstring line = joinCommandLine(argv);

    std::wstring environment;
    // With no overrides a null block is passed, and the shell inherits this process's environment.
    if (!command.environment.empty())
        environment = environmentBlock(command.environment);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(shell.c_str(), &line[0], nullptr, nullptr, FALSE,
                        environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                        environment.empty() ? nullptr : &environment[0],
                        command.workingDir.empty() ? nullptr : command.workingDir.c_str(), &startup, &process))
        return failed("cannot start /bin/sh (error " + std::to_string(GetLastError()) + ")");
    // For a Linux program Wine hands back nothing to wait on; the code file is the signal.
    KernelHandle processHandle(process.hProcess), threadHandle(process.hThread);

    std::string code;
    // The code file appears only through the script's rename, after the program and its
    // redirections have ended, so once it reads, out and err are complete.
    for (ULONGLONG start = GetTickCount64(); !readFileBytes(codeFile, code);) {
        if (GetTickCount64() - start >= waitLimitMs) {
            // This bridge-side timeout reports 124, the same code timeout itself gives on the
            // Linux side.
            LinuxRun run = failed("no end of " + command.program + " within the time limit");
            run.exitCode = exitTimedOut;
            return run;
        }
        Sleep(pollMs);
    }

    LinuxRun run;
    char* end = nullptr;
    unsigned long exitCode = std::strtoul(code.c_str(), &end, 10);
    // An empty or non-numeric code file fails the run; trailing text, such as the newline echo
    // writes, is ignored.
    if (end == code.c_str())
        return failed("unreadable exit code");
    run.ran = true;
    run.exitCode = exitCode;
    readFileBytes(outFile, run.out);
    readFileBytes(errFile, run.err);
    return run;
}

} // namespace standins
