// runCommand on a child that writes 1 MiB to each stream, against two baselines on the same child:
// the plainest reader of the same pipes (PlainReader.h), and a bare CreateProcess whose streams go
// to NUL; prints the three times and their ratios.
#include "bench/runner/Child.h"
#include "bench/runner/PlainReader.h"
#include "tools/common/CommandRunner.h"
#include "tools/common/OutputPipe.h"

#include <cstdio>
#include <string>

namespace {

// A multiple of the three, so that each takes each place in the turn equally often.
constexpr int rounds = 12;
constexpr unsigned long floodBytes = 1 << 20;

std::wstring childCommand()
{
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dir(self, n);
    dir.erase(dir.find_last_of(L'\\') + 1);
    return L"\"" + dir + L"stream_child.exe\" flood:" + std::to_wstring(floodBytes);
}

double seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// A short capture says which side failed: a child that Wine did not start or that died (its exit
// code), or a runner that lost bytes of a child that ended well.
bool viaRunCommand(const std::wstring& command)
{
    // Each stream's first bytesKept bytes, joined by a line feed.
    constexpr int expected = 2 * OutputPipe::bytesKept + 1;
    ChildExit exit;
    const CStringA captured = runCommand(command.c_str(), &exit);
    if (captured.GetLength() == expected)
        return true;
    std::fprintf(stderr, "runCommand did not capture the child's output: %d bytes, not %d; ", captured.GetLength(),
                 expected);
    if (!exit.started)
        std::fprintf(stderr, "the child was not started\n");
    else if (!exit.ended)
        std::fprintf(stderr, "the child was started and still ran when its streams had ended and 60 s had passed\n");
    else
        std::fprintf(stderr, "the child was started and ended with exit code %lu (0x%08lX)\n",
                     static_cast<unsigned long>(exit.code), static_cast<unsigned long>(exit.code));
    if (captured.GetLength() < 16)
        std::fprintf(stderr, "captured: \"%s\"\n", captured.GetString());
    return false;
}

// A reader that loses bytes must not pass for a fast one.
bool viaPlainReader(const std::wstring& command)
{
    StreamSizes got;
    if (readPlainly(command, got) && got.out == floodBytes && got.err == floodBytes)
        return true;
    std::fprintf(stderr, "the plain reader did not get the child's whole output: %zu and %zu bytes\n", got.out,
                 got.err);
    return false;
}

bool toNul(const std::wstring& command)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    FileHandle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                               0, nullptr));
    KernelHandle process;
    if (nul)
        process = startChild(command, nul.get(), nul.get());
    if (process && WaitForSingleObject(process.get(), childWaitMs) == WAIT_OBJECT_0)
        return true;
    std::fprintf(stderr, "the child did not run to its end\n");
    return false;
}

struct Contender {
    const char* label;
    bool (*run)(const std::wstring&);
    double meanSeconds;
};

} // namespace

int main()
{
    const std::wstring command = childCommand();
    Contender runner{"runCommand:", viaRunCommand, 0}, reader{"plain reader:", viaPlainReader, 0},
        nul{"CreateProcess to NUL:", toNul, 0};
    Contender* const turn[] = {&runner, &reader, &nul};
    constexpr int count = sizeof turn / sizeof turn[0];

    // Taken in turns, each round starting one further on, so that a change in the machine's load
    // and whatever one run leaves to the next weigh on all three alike.
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < count; ++i) {
            Contender& next = *turn[(round + i) % count];
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            if (!next.run(command))
                return 1;
            QueryPerformanceCounter(&end);
            next.meanSeconds += seconds(start, end) / rounds;
        }
    }
    std::printf("child writing 1 MiB to each stream, mean of %d runs of each, in turns\n", rounds);
    for (const Contender* c : turn)
        std::printf("%-22s %.1f ms\n", c->label, c->meanSeconds * 1000);
    std::printf("runCommand / NUL:      %.2f\n", runner.meanSeconds / nul.meanSeconds);
    std::printf("reader / NUL:          %.2f\n", reader.meanSeconds / nul.meanSeconds);
    std::printf("runCommand / reader:   %.2f\n", runner.meanSeconds / reader.meanSeconds);
    return 0;
}
