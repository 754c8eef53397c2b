#include "tools/common/OutputPipe.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Each pipe's buffer is asked for at the size of a capture buffer, so one read can take it all.
constexpr DWORD pipeSize = OutputPipe::bytesKept;

// Unique within this process; the process id makes it unique on the machine.
std::wstring uniquePipeName()
{
    static LONG serial = 0;
    return L"\\\\.\\pipe\\halwatch-runner-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(InterlockedIncrement(&serial));
}

} // namespace

OutputPipe::~OutputPipe()
{
    if (reading_) {
        DWORD ignored = 0;
        CancelIo(read_.get());
        GetOverlappedResult(read_.get(), &overlapped_, &ignored, TRUE);
    }
}

bool OutputPipe::create()
{
    kept_.reset(new (std::nothrow) char[bytesKept]());
    dropped_.reset(new (std::nothrow) char[pipeSize]);
    if (!kept_ || !dropped_)
        return false;
    event_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event_)
        return false;

    const std::wstring name = uniquePipeName();
    // One instance that must be ours, local clients only: the write end opened just below is the
    // only one that can connect.
    read_.reset(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
                                 pipeSize, 0, nullptr));
    if (!read_)
        return false;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    write_.reset(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(write_);
}

bool OutputPipe::advance()
{
    if (ended_)
        return false;
    if (reading_) {
        DWORD got = 0;
        if (!GetOverlappedResult(read_.get(), &overlapped_, &got, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE)
                return true;
            reading_ = false;
            ended_ = true;
            return false;
        }
        reading_ = false;
        // A read of 0 bytes (a writer wrote nothing) is not the end; only the broken pipe is.
        if (used_ < bytesKept)
            used_ += got;
    }
    ended_ = !startRead();
    return !ended_;
}

bool OutputPipe::startRead()
{
    // Straight into the free room of the capture buffer; after that into a block that is dropped.
    bool keeping = used_ < bytesKept;
    char* target = keeping ? kept_.get() + used_ : dropped_.get();
    DWORD room = keeping ? bytesKept - used_ : pipeSize;
    HANDLE event = event_.get();
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = event;
    // A read that finishes at once signals the event too, and is taken on the next advance.
    if (!ReadFile(read_.get(), target, room, nullptr, &overlapped_) && GetLastError() != ERROR_IO_PENDING)
        return false;
    reading_ = true;
    return true;
}

CStringA OutputPipe::text() const
{
    return CStringA(kept_.get(), static_cast<int>(strnlen(kept_.get(), used_)));
}
