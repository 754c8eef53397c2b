#pragma once

#include "CStringT.h"

#include "common/UniqueHandle.h"

#include <functional>
#include <memory>
#include <string>

// One captured stream of a child: a pipe whose write end the child inherits as an ordinary handle
// and whose read end this process reads overlapped, so that both streams are waited on at once
// and nothing is polled. Keeps the first bytesKept bytes; what follows is read and dropped.
class OutputPipe {
public:
    static constexpr DWORD bytesKept = 102400;

    OutputPipe() = default;
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;
    // A read still under way writes into this object's buffers: it is cancelled and waited for.
    ~OutputPipe();

    // How many names create tries: one found taken (created first by another process) is
    // replaced by the next.
    static constexpr int nameAttempts = 4;

    // Creates the pipe and the buffers; false if any of them cannot be had. The pipe has an
    // unguessable name and admits this process's user alone.
    bool create();
    // The same with names from nextName (asked at most nameAttempts times; an empty name ends it).
    bool create(const std::function<std::wstring()>& nextName);

    HANDLE childEnd() const { return write_.get(); }
    // Our copy of the write end would keep the stream from ever ending.
    void closeChildEnd() { write_.reset(); }

    // Takes a finished read, if any, and starts the next one. false once the stream has ended:
    // the pipe is broken because every holder of its write end has closed it (or a read failed).
    bool advance();
    // Signalled when the read under way has finished.
    HANDLE readDone() const { return event_.get(); }

    // The stream's text ends at its first NUL.
    CStringA text() const;

private:
    bool startRead();

    FileHandle read_;
    FileHandle write_;
    KernelHandle event_;
    OVERLAPPED overlapped_{};
    bool reading_ = false;
    bool ended_ = false;
    std::unique_ptr<char[]> kept_;
    std::unique_ptr<char[]> dropped_;
    DWORD used_ = 0;
};
