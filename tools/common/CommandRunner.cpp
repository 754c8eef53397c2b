#include "tools/common/CommandRunner.h"

#include "common/UniqueHandle.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

const char* const setupFailed = "ERROR";
const char* const startFailed = "ERRORCP";

// Asked for each pipe and the size of each capture buffer.
constexpr DWORD pipeSize = 102400;
constexpr DWORD chunkSize = 1024;
constexpr DWORD exitWaitMs = 60000;
// How long the runner sleeps after a round in which neither pipe held anything.
constexpr DWORD pollMs = 10;

// One stream's bytes, bounded by the buffer; what comes after a full buffer is read and dropped.
class StreamCapture {
public:
    bool allocate()
    {
        buffer_.reset(new (std::nothrow) char[pipeSize]());
        return buffer_ != nullptr;
    }

    // Reads what the pipe holds without waiting for more; false once the stream has ended, that is
    // when every holder of its write end (the child and whatever inherited it) has closed it.
    bool takeWaiting(HANDLE pipe)
    {
        DWORD waiting = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr)) {
            // No writer is left, so what the pipe still holds comes without waiting.
            while (readChunk(pipe, chunkSize - 1)) {
            }
            return false;
        }
        while (waiting > 0) {
            DWORD got = readChunk(pipe, waiting < chunkSize - 1 ? waiting : chunkSize - 1);
            if (got == 0)
                return false;
            waiting -= got < waiting ? got : waiting;
        }
        return true;
    }

    // Every byte read so far, kept or dropped: tells a round that found output.
    unsigned long long seen() const { return seen_; }

    // The stream's text ends at its first NUL.
    CStringA text() const { return CStringA(buffer_.get(), static_cast<int>(strnlen(buffer_.get(), used_))); }

private:
    DWORD readChunk(HANDLE pipe, DWORD size)
    {
        char chunk[chunkSize];
        DWORD got = 0;
        if (!ReadFile(pipe, chunk, size, &got, nullptr))
            return 0;
        DWORD take = got < pipeSize - used_ ? got : pipeSize - used_;
        std::memcpy(buffer_.get() + used_, chunk, take);
        used_ += take;
        seen_ += got;
        return got;
    }

    std::unique_ptr<char[]> buffer_;
    DWORD used_ = 0;
    unsigned long long seen_ = 0;
};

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

} // namespace

CStringA runCommand(const wchar_t* commandLine)
{
    // No crash dialog may stop an unattended run; the children inherit the mode.
    SetErrorMode(SEM_NOGPFAULTERRORBOX);

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    KernelHandle outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(outRead.put(), outWrite.put(), &inheritable, pipeSize))
        return setupFailed;
    if (!CreatePipe(errRead.put(), errWrite.put(), &inheritable, pipeSize))
        return setupFailed;

    StreamCapture out, err;
    if (!out.allocate() || !err.allocate())
        return setupFailed;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = outWrite.get();
    startup.hStdError = errWrite.get();
    PROCESS_INFORMATION created{};
    CStringW commandCopy(commandLine);

    if (!CreateProcessW(nullptr, commandCopy.GetBuffer(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &created))
        return startFailed;
    KernelHandle process(created.hProcess);
    KernelHandle thread(created.hThread);
    // Our own write ends would keep the reads from ever seeing the end of a stream.
    outWrite.reset();
    errWrite.reset();
    const DWORD started = GetTickCount();

    // Both pipes are drained in turn on this thread while the child runs, so that a full pipe on
    // one stream never holds the child while the other is being read. No reader threads: under
    // qemu's i386 emulation 32-bit Wine crashes in a process that runs two threads beside its main
    // one.
    // Unbounded by design, as a stream's end is up to the child and whatever inherited its pipes.
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        unsigned long long before = out.seen() + err.seen();
        if (outOpen)
            outOpen = out.takeWaiting(outRead.get());
        if (errOpen)
            errOpen = err.takeWaiting(errRead.get());
        if ((outOpen || errOpen) && out.seen() + err.seen() == before)
            Sleep(pollMs);
    }

    // The outcome is not looked at: a child still running after this is left to run.
    DWORD waited = GetTickCount() - started;
    WaitForSingleObject(process.get(), waited < exitWaitMs ? exitWaitMs - waited : 0);
    return joinStreams(out.text(), err.text());
}
