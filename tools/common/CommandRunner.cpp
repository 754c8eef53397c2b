#include "tools/common/CommandRunner.h"

#include "tools/common/OutputPipe.h"

namespace {

const char* const setupFailed = "ERROR";
const char* const startFailed = "ERRORCP";

constexpr DWORD exitWaitMs = 60000;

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

// Reads both streams as the child writes them, so that a full pipe on one never holds the child
// while the other is read; returns when both have ended. Nothing is polled, and no thread is
// added: under qemu's i386 emulation 32-bit Wine crashes in a process that runs two threads
// beside its main one.
// Unbounded by design, as a stream's end is up to the child and whatever inherited its pipes.
void readUntilBothEnd(OutputPipe& out, OutputPipe& err)
{
    OutputPipe* const pipes[] = {&out, &err};
    for (;;) {
        HANDLE waitOn[2];
        DWORD count = 0;
        for (OutputPipe* pipe : pipes) {
            if (pipe->advance())
                waitOn[count++] = pipe->readDone();
        }
        if (count == 0 || WaitForMultipleObjects(count, waitOn, FALSE, INFINITE) == WAIT_FAILED)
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
    if (exit)
        exit->started = true;
    out.closeChildEnd();
    err.closeChildEnd();
    const DWORD started = GetTickCount();

    readUntilBothEnd(out, err);

    // A child still running after this is left to run, and counts as failed.
    DWORD waited = GetTickCount() - started;
    if (WaitForSingleObject(process.get(), waited < exitWaitMs ? exitWaitMs - waited : 0) == WAIT_OBJECT_0 && exit)
        exit->ended = GetExitCodeProcess(process.get(), &exit->code) != 0;
    return joinStreams(out.text(), err.text());
}
