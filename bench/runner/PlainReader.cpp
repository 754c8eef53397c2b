#include "bench/runner/PlainReader.h"

#include "bench/runner/Child.h"
#include "tools/common/OutputPipe.h"

#include <vector>

namespace {

constexpr DWORD readSize = 1 << 20;

// The size the runner asks for its pipes, so that only the reading differs.
constexpr DWORD pipeSize = OutputPipe::bytesKept;

struct Stream {
    KernelHandle read;
    KernelHandle write;
    std::vector<char> bytes;
};

// Only the write end goes to the child.
bool create(Stream& stream)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreatePipe(stream.read.put(), stream.write.put(), &inheritable, pipeSize) &&
           SetHandleInformation(stream.read.get(), HANDLE_FLAG_INHERIT, 0);
}

// Until every holder of the write end has closed it.
void drain(Stream& stream)
{
    for (;;) {
        std::size_t used = stream.bytes.size();
        stream.bytes.resize(used + readSize);
        DWORD got = 0;
        bool read = ReadFile(stream.read.get(), stream.bytes.data() + used, readSize, &got, nullptr);
        stream.bytes.resize(used + got);
        if (!read || got == 0)
            return;
    }
}

DWORD WINAPI drainOnThread(void* stream)
{
    drain(*static_cast<Stream*>(stream));
    return 0;
}

} // namespace

bool readPlainly(const std::wstring& command, StreamSizes& got)
{
    Stream out, err;
    if (!create(out) || !create(err))
        return false;
    KernelHandle process = startChild(command, out.write.get(), err.write.get());
    if (!process)
        return false;
    // Our copies of the write ends would keep the streams from ever ending.
    out.write.reset();
    err.write.reset();

    // The main thread reads standard output: one thread added, not two, as under qemu's i386
    // emulation 32-bit Wine crashes in a process that runs two threads beside its main one.
    KernelHandle errReader(CreateThread(nullptr, 0, drainOnThread, &err, 0, nullptr));
    if (!errReader)
        return false;
    drain(out);
    // Unbounded: the thread writes into err, which must outlive it.
    WaitForSingleObject(errReader.get(), INFINITE);
    got = {out.bytes.size(), err.bytes.size()};
    return WaitForSingleObject(process.get(), childWaitMs) == WAIT_OBJECT_0;
}
