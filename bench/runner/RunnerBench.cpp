// runCommand on a child that writes 1 MB to each stream, against a bare CreateProcess of the same
// child whose streams go to NUL; prints both times and their ratio.
#include "tools/common/CommandRunner.h"

#include "common/UniqueHandle.h"

#include <cstdio>
#include <string>

namespace {

constexpr int rounds = 10;
constexpr DWORD childWaitMs = 60000;

std::wstring childCommand()
{
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dir(self, n);
    dir.erase(dir.find_last_of(L'\\') + 1);
    return L"\"" + dir + L"stream_child.exe\" flood:1048576";
}

double seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

bool runToNul(const std::wstring& command)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    FileHandle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                               0, nullptr));
    if (!nul)
        return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = nul.get();
    startup.hStdError = nul.get();
    PROCESS_INFORMATION created{};
    std::wstring line = command;
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &created))
        return false;
    KernelHandle process(created.hProcess), thread(created.hThread);
    return WaitForSingleObject(process.get(), childWaitMs) == WAIT_OBJECT_0;
}

} // namespace

int main()
{
    const std::wstring command = childCommand();
    LARGE_INTEGER start, middle, end;

    // Taken in turns, so that a change in the machine's load weighs on both alike.
    double runner = 0, bare = 0;
    for (int i = 0; i < rounds; ++i) {
        QueryPerformanceCounter(&start);
        if (runCommand(command.c_str()).GetLength() != 2 * 102400 + 1) {
            std::fprintf(stderr, "runCommand did not capture the child's output\n");
            return 1;
        }
        QueryPerformanceCounter(&middle);
        if (!runToNul(command)) {
            std::fprintf(stderr, "the child did not run to its end\n");
            return 1;
        }
        QueryPerformanceCounter(&end);
        runner += seconds(start, middle) / rounds;
        bare += seconds(middle, end) / rounds;
    }
    std::printf("child writing 1 MB to each stream, mean of %d runs\n", rounds);
    std::printf("runCommand:            %.1f ms\n", runner * 1000);
    std::printf("CreateProcess to NUL:  %.1f ms\n", bare * 1000);
    std::printf("ratio:                 %.2f\n", runner / bare);
    return 0;
}
