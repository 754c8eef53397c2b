// The baseline for Halwatch's idle cost: a service that only waits for its stop control.
#include "common/UniqueHandle.h"

namespace {

char serviceName[] = "HalwatchBenchNull";
SERVICE_STATUS status{SERVICE_WIN32_OWN_PROCESS, SERVICE_STOPPED, SERVICE_ACCEPT_STOP, 0, 0, 0, 0};
SERVICE_STATUS_HANDLE statusHandle = nullptr;
KernelHandle stopEvent;

void report(DWORD state)
{
    status.dwCurrentState = state;
    SetServiceStatus(statusHandle, &status);
}

void WINAPI control(DWORD code)
{
    if (code == SERVICE_CONTROL_STOP) {
        report(SERVICE_STOP_PENDING);
        SetEvent(stopEvent.get());
    }
}

void WINAPI serviceEntry(DWORD, LPSTR*)
{
    statusHandle = RegisterServiceCtrlHandlerA(serviceName, control);
    if (statusHandle == nullptr)
        return;
    report(SERVICE_RUNNING);
    WaitForSingleObject(stopEvent.get(), INFINITE);
    report(SERVICE_STOPPED);
}

} // namespace

int main()
{
    stopEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    SERVICE_TABLE_ENTRYA table[] = {{serviceName, serviceEntry}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherA(table) ? 0 : 1;
}
