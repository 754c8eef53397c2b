// The baseline for Halwatch's idle cost: a service with the same once-a-second loop and no pass.
#include <windows.h>

namespace {

char serviceName[] = "HalwatchBenchNull";
SERVICE_STATUS status{SERVICE_WIN32_OWN_PROCESS, SERVICE_STOPPED, SERVICE_ACCEPT_STOP, 0, 0, 0, 0};
SERVICE_STATUS_HANDLE statusHandle = nullptr;
volatile LONG stopRequested = 0;

void report(DWORD state)
{
    status.dwCurrentState = state;
    SetServiceStatus(statusHandle, &status);
}

void WINAPI control(DWORD code)
{
    if (code == SERVICE_CONTROL_STOP) {
        report(SERVICE_STOP_PENDING);
        InterlockedExchange(&stopRequested, 1);
    }
}

void WINAPI serviceEntry(DWORD, LPSTR*)
{
    statusHandle = RegisterServiceCtrlHandlerA(serviceName, control);
    if (statusHandle == nullptr)
        return;
    report(SERVICE_RUNNING);
    while (stopRequested != 1)
        Sleep(1000);
    report(SERVICE_STOPPED);
}

} // namespace

int main()
{
    SERVICE_TABLE_ENTRYA table[] = {{serviceName, serviceEntry}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherA(table) ? 0 : 1;
}
