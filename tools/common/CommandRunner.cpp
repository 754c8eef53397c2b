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

// One stream's bytes, bounded by the buffer; what comes after a full buffer is read and dropped.
class StreamCapture {
public:
    bool allocate()
    {
        buffer_.reset(new (std::nothrow) char[pipeSize]());
        return buffer_ != nullptr;
    }

    void drain(HANDLE pipe)
    {
        char chunk[chunkSize];
        DWORD got = 0;
        while (ReadFile(pipe, chunk, chunkSize - 1, &got, nullptr) && got > 0) {
            DWORD take = got < pipeSize - used_ ? got : pipeSize - used_;
            std::memcpy(buffer_.get() + used_, chunk, take);
            used_ += take;
        }
    }

    // The stream's text ends at its first NUL.
    CStringA text() const { return CStringA(buffer_.get(), static_cast<int>(strnlen(buffer_.get(), used_))); }

private:
    std::unique_ptr<char[]> buffer_;
    DWORD used_ = 0;
};

// Drains one pipe on a thread of its own, so that a full pipe on one stream never holds the child
// while the other is being read. Started only after the child: under qemu's i386 emulation a
// CreateProcess while two threads sit in ReadFile crashes 32-bit Wine.
class PipeReader {
public:
    PipeReader(HANDLE pipe, StreamCapture& capture)
        : pipe_(pipe), capture_(capture), thread_(CreateThread(nullptr, 0, &PipeReader::run, this, 0, nullptr))
    {
    }
    ~PipeReader() { finish(); }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    // Unbounded by design: a stream ends only when every holder of its write end (the child and
    // whatever inherited it) has closed it. The caller must have closed its own write end.
    // Without a thread the pipe is drained here, after the streams finished before it.
    void finish()
    {
        if (done_)
            return;
        done_ = true;
        if (thread_)
            WaitForSingleObject(thread_.get(), INFINITE);
        else
            capture_.drain(pipe_);
    }

private:
    static DWORD WINAPI run(void* self)
    {
        auto* reader = static_cast<PipeReader*>(self);
        reader->capture_.drain(reader->pipe_);
        return 0;
    }

    HANDLE pipe_;
    StreamCapture& capture_;
    KernelHandle thread_;
    bool done_ = false;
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
    // Our own write ends would keep the readers from ever seeing the end of a stream.
    outWrite.reset();
    errWrite.reset();
    PipeReader outReader(outRead.get(), out);
    PipeReader errReader(errRead.get(), err);

    // The outcome is not looked at: a child still running after this is left to run.
    WaitForSingleObject(process.get(), exitWaitMs);
    outReader.finish();
    errReader.finish();
    return joinStreams(out.text(), err.text());
}
