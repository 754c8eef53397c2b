#include "tools/common/CommandRunner.h"

#include "tools/common/OutputPipe.h"

namespace {

const char* const setupFailed = "ERROR";
const char* const startFailed = "ERRORCP";

// The whole run, reads included: a child that has not ended by then counts as failed and is ended,
// so that a hanging certutil or netsh cannot hold an unattended tool for ever.
constexpr DWORD runLimitMs = 60000;

CStringA joinStreams(const CStringA& out, const CStringA& err)
{
    if (out.IsEmpty())
        return err;
    if (err.IsEmpty())
        return out;
    CStringA both;
    both.Format("%s\n%s", out.GetString(), err.GetString());
    return both;
}

DWORD remainingMs(DWORD started)
{
    const DWORD elapsed = GetTickCount() - started;
    return elapsed < runLimitMs ? runLimitMs - elapsed : 0;
}

// Reads both streams as the child writes them, so that a full pipe on one never holds the child
// while the other is read; returns when both have ended or the run's time is up (a stream's end
// is up to the child and to whatever inherited its pipes). Nothing is polled, and no thread is
// added: under qemu's i386 emulation 32-bit Wine crashes in a process that runs two threads
// beside its main one.
void readUntilBothEnd(OutputPipe& out, OutputPipe& err, DWORD started)
{
    OutputPipe* const pipes[] = {&out, &err};
    for (;;) {
        HANDLE waitOn[2];
        DWORD count = 0;
        for (OutputPipe* pipe : pipes) {
            if (pipe->advance())
                waitOn[count++] = pipe->readDone();
        }
        if (count == 0)
            return;
        const DWORD woken = WaitForMultipleObjects(count, waitOn, FALSE, remainingMs(started));
        if (woken == WAIT_FAILED || woken == WAIT_TIMEOUT)
            return;
    }
}

} // namespace

CStringA runCommand(const wchar_t* commandLine, ChildExit* exit)
{
    if (exit)
        *exit = ChildExit{};
    // No crash dialog may stop an unattended run; the children inherit the mode.
    SetErrorMode(SEM_NOGPFAULTERRORBOX);

    OutputPipe out, err;
    if (!out.create() || !err.create())
        return setupFailed;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = out.childEnd();
    startup.hStdError = err.childEnd();
    PROCESS_INFORMATION created{};
    CStringW commandCopy(commandLine);

    if (!CreateProcessW(nullptr, commandCopy.GetBuffer(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &created))
        return startFailed;
    KernelHandle process(created.hProcess);
    KernelHandle thread(created.hThread);
    const DWORD started = GetTickCount();
    if (exit)
        exit->started = true;
    out.closeChildEnd();
    err.closeChildEnd();

    readUntilBothEnd(out, err, started);

    if (WaitForSingleObject(process.get(), remainingMs(started)) != WAIT_OBJECT_0)
        TerminateProcess(process.get(), 1);
    else if (exit)
        exit->ended = GetExitCodeProcess(process.get(), &exit->code) != 0;
    return joinStreams(out.text(), err.text());
}
