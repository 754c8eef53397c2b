/*
 * Starts a hidden child writing to the given handles and returns only its process handle.
 */
#include "bench/runner/Child.h"

KernelHandle startChild(const std::wstring& command, HANDLE out, HANDLE err)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION created{};
    // CreateProcessW may write into its command line, so it gets a writable copy.
    std::wstring line = command;
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &created))
        return KernelHandle();
    // Held only so that the thread handle is closed on return.
    KernelHandle thread(created.hThread);
    return KernelHandle(created.hProcess);
}
