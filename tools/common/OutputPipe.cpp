#include "tools/common/OutputPipe.h"

#include "tools/common/PipeSecurity.h"

#include <cstring>
#include <new>

namespace {

// Each pipe's buffer is asked for at the size of a capture buffer, so one read can take it all.
constexpr DWORD pipeSize = OutputPipe::bytesKept;

// A name that another process created first: Windows refuses the first instance of an existing name
// with ERROR_ACCESS_DENIED; Wine refuses only a name whose instances are all in use, with
// ERROR_PIPE_BUSY, as Windows does too.
bool nameTaken(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY;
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
    return create(unguessablePipeName);
}

bool OutputPipe::create(const std::function<std::wstring()>& nextName)
{
    kept_.reset(new (std::nothrow) char[bytesKept]());
    dropped_.reset(new (std::nothrow) char[pipeSize]);
    if (!kept_ || !dropped_)
        return false;
    event_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event_)
        return false;
    LocalMemory<void> security = ownerOnlySecurity();
    if (!security)
        return false;

    // The read end stays ours alone; the child inherits the write end as an ordinary handle.
    SECURITY_ATTRIBUTES ownerOnly{sizeof(SECURITY_ATTRIBUTES), security.get(), FALSE};
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const std::wstring name = nextName();
        if (name.empty())
            return false;
        // One instance that must be ours, local clients only: the write end opened just below is the
        // only one that can connect.
        read_.reset(CreateNamedPipeW(name.c_str(),
                                     PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                     PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                     0, pipeSize, 0, &ownerOnly));
        if (!read_) {
            if (nameTaken(GetLastError()))
                continue;
            return false;
        }
        // Identification only: whatever serves this name may learn who connects, never act as us.
        write_.reset(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
        if (write_)
            return true;
        // Busy: another client came first, so this instance is not ours to give the child.
        const DWORD error = GetLastError();
        read_.reset();
        if (error != ERROR_PIPE_BUSY)
            return false;
    }
    return false;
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
