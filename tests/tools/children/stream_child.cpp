// Writes what its arguments say, in order:
//   out:TEXT / err:TEXT  TEXT to standard output / error (escapes \n \r \0 \\ \xHH)
//   flood:N              N bytes of a pattern to standard output, then N to standard error
//   sleep:MS             waits MS milliseconds
//   stamp                the performance counter's value, in decimal, to standard output
//   spawn ARGS...        starts itself with ARGS, sharing its handles, and goes on without waiting
//   exit:N               ends at once with exit code N
#include "common/UniqueHandle.h"

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

void put(DWORD which, const std::string& bytes)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string unescape(const wchar_t* text)
{
    std::string bytes;
    for (const wchar_t* c = text; *c; ++c) {
        if (*c != L'\\' || !c[1]) {
            bytes.push_back(static_cast<char>(*c));
            continue;
        }
        switch (*++c) {
        case L'n': bytes.push_back('\n'); break;
        case L'r': bytes.push_back('\r'); break;
        case L'0': bytes.push_back('\0'); break;
        case L'x':
            bytes.push_back(static_cast<char>(std::wcstoul(std::wstring(c + 1, 2).c_str(), nullptr, 16)));
            c += 2;
            break;
        default: bytes.push_back(static_cast<char>(*c)); break;
        }
    }
    return bytes;
}

std::string pattern(char first, unsigned long size)
{
    std::string bytes(size, '\0');
    for (unsigned long i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(first + i % 26);
    return bytes;
}

void spawn(const std::wstring& arguments)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION created{};
    if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &created)) {
        KernelHandle process(created.hProcess), thread(created.hThread);
    }
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        if (arg == L"stamp") {
            LARGE_INTEGER now;
            QueryPerformanceCounter(&now);
            put(STD_OUTPUT_HANDLE, std::to_string(now.QuadPart));
            continue;
        }
        if (arg == L"spawn") {
            std::wstring rest;
            for (int j = i + 1; j < argc; ++j)
                rest += L" " + std::wstring(argv[j]);
            spawn(rest);
            break;
        }
        std::wstring value = arg.substr(arg.find(L':') + 1);
        if (arg.rfind(L"out:", 0) == 0)
            put(STD_OUTPUT_HANDLE, unescape(value.c_str()));
        else if (arg.rfind(L"err:", 0) == 0)
            put(STD_ERROR_HANDLE, unescape(value.c_str()));
        else if (arg.rfind(L"flood:", 0) == 0) {
            unsigned long size = std::wcstoul(value.c_str(), nullptr, 10);
            put(STD_OUTPUT_HANDLE, pattern('a', size));
            put(STD_ERROR_HANDLE, pattern('A', size));
        } else if (arg.rfind(L"sleep:", 0) == 0)
            Sleep(std::wcstoul(value.c_str(), nullptr, 10));
        else if (arg.rfind(L"exit:", 0) == 0)
            return static_cast<int>(std::wcstoul(value.c_str(), nullptr, 10));
    }
    return 0;
}
