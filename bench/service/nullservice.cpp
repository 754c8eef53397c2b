// The baselines for Halwatch's idle cost: a service with the same once-a-second loop and no pass;
// started as "nullservice.exe SERVICENAME read-config" it also opens and reads the certs.conf
// beside it once a second, which is all that Halwatch's design requires of a pass that is not due.
#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

char* serviceName = nullptr;
bool readConfig = false;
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

void readConfigBesideProgram()
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string config(path, n);
    config.replace(config.find_last_of('\\') + 1, std::string::npos, "certs.conf");
    if (GetFileAttributesA(config.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    std::ifstream file(config, std::ios::in | std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
    }
}

void WINAPI serviceEntry(DWORD, LPSTR*)
{
    statusHandle = RegisterServiceCtrlHandlerA(serviceName, control);
    if (statusHandle == nullptr)
        return;
    report(SERVICE_RUNNING);
    while (stopRequested != 1) {
        if (readConfig)
            readConfigBesideProgram();
        Sleep(1000);
    }
    report(SERVICE_STOPPED);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 2;
    serviceName = argv[1];
    readConfig = argc > 2 && std::strcmp(argv[2], "read-config") == 0;
    SERVICE_TABLE_ENTRYA table[] = {{serviceName, serviceEntry}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherA(table) ? 0 : 1;
}
