// Drives a service through the service control manager for the tests and prints what it sees:
//   start NAME          start it and wait until it is RUNNING (or STOPPED)
//   stop NAME           send stop and wait until it is STOPPED
//   control NAME CODE   send one control code, then the state
//   query NAME          the state and the controls it accepts
//   config NAME         the registration, one property a line
//   remove NAME         stop and delete it if there, then wait until it is gone
//   wait-absent NAME    wait until the registration is gone
// Exit code 0 when the wanted state was reached, 1 otherwise, 2 for a bad command line.
// HALWATCH_PATIENCE_S sets how long a wait lasts (default 30 s): under emulation a service
// process takes about a minute to start.
#include "common/UniqueHandle.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD pollMs = 10;

DWORD patienceMs()
{
    char seconds[16];
    DWORD n = GetEnvironmentVariableA("HALWATCH_PATIENCE_S", seconds, sizeof seconds);
    unsigned long value = n > 0 && n < sizeof seconds ? std::strtoul(seconds, nullptr, 10) : 0;
    return value > 0 && value < 86400 ? value * 1000 : 30000;
}

const char* stateName(DWORD state)
{
    switch (state) {
    case SERVICE_STOPPED: return "STOPPED";
    case SERVICE_START_PENDING: return "START_PENDING";
    case SERVICE_STOP_PENDING: return "STOP_PENDING";
    case SERVICE_RUNNING: return "RUNNING";
    case SERVICE_CONTINUE_PENDING: return "CONTINUE_PENDING";
    case SERVICE_PAUSE_PENDING: return "PAUSE_PENDING";
    case SERVICE_PAUSED: return "PAUSED";
    default: return "UNKNOWN";
    }
}

int fail(const char* what)
{
    std::printf("%s failed: %lu\n", what, GetLastError());
    return 1;
}

// Waits for the wanted state, or for STOPPED, after which no other comes. Pending states
// pass too quickly to be seen for sure, so only the state reached is printed.
int waitFor(SC_HANDLE service, DWORD wanted)
{
    const DWORD patience = patienceMs();
    for (DWORD waited = 0; waited < patience; waited += pollMs) {
        SERVICE_STATUS status;
        if (!QueryServiceStatus(service, &status))
            return fail("QueryServiceStatus");
        if (status.dwCurrentState == wanted || status.dwCurrentState == SERVICE_STOPPED) {
            std::printf("%s\n", stateName(status.dwCurrentState));
            return status.dwCurrentState == wanted ? 0 : 1;
        }
        Sleep(pollMs);
    }
    std::printf("timed out\n");
    return 1;
}

int start(SC_HANDLE service)
{
    // Another service start in flight makes the manager answer "database locked" for a while.
    for (int attempt = 0;; ++attempt) {
        if (StartServiceA(service, 0, nullptr))
            break;
        if (GetLastError() != ERROR_SERVICE_DATABASE_LOCKED || attempt == 30)
            return fail("StartService");
        Sleep(1000);
    }
    return waitFor(service, SERVICE_RUNNING);
}

int stop(SC_HANDLE service)
{
    SERVICE_STATUS status;
    if (!ControlService(service, SERVICE_CONTROL_STOP, &status))
        return fail("ControlService");
    return waitFor(service, SERVICE_STOPPED);
}

int control(SC_HANDLE service, DWORD code)
{
    SERVICE_STATUS status;
    if (!ControlService(service, code, &status))
        return fail("ControlService");
    if (!QueryServiceStatus(service, &status))
        return fail("QueryServiceStatus");
    std::printf("%s\n", stateName(status.dwCurrentState));
    return 0;
}

int query(SC_HANDLE service)
{
    SERVICE_STATUS status;
    if (!QueryServiceStatus(service, &status))
        return fail("QueryServiceStatus");
    std::string accepted;
    DWORD rest = status.dwControlsAccepted;
    if (rest & SERVICE_ACCEPT_STOP)
        accepted += " stop";
    if (rest & SERVICE_ACCEPT_SHUTDOWN)
        accepted += " shutdown";
    rest &= ~(SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN);
    if (rest) {
        char other[16];
        std::snprintf(other, sizeof other, " %#lx", rest);
        accepted += other;
    }
    std::printf("%s accepts%s\n", stateName(status.dwCurrentState), accepted.c_str());
    return 0;
}

const char* orNull(const char* text) { return text ? text : "(null)"; }

int config(SC_HANDLE service)
{
    DWORD needed = 0;
    QueryServiceConfigA(service, nullptr, 0, &needed);
    std::vector<char> buffer(needed);
    auto* c = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    if (!QueryServiceConfigA(service, c, needed, &needed))
        return fail("QueryServiceConfig");
    std::printf("display name: %s\n", orNull(c->lpDisplayName));
    std::printf("command line: %s\n", orNull(c->lpBinaryPathName));
    std::printf("service type: %lu\n", c->dwServiceType);
    std::printf("start type: %lu\n", c->dwStartType);
    std::printf("error control: %lu\n", c->dwErrorControl);
    std::printf("account: %s\n", orNull(c->lpServiceStartName));
    std::printf("group: %s\n", orNull(c->lpLoadOrderGroup));
    std::printf("dependencies: %s\n", orNull(c->lpDependencies));

    needed = 0;
    QueryServiceConfig2A(service, SERVICE_CONFIG_DESCRIPTION, nullptr, 0, &needed);
    std::vector<BYTE> described(needed);
    auto* d = reinterpret_cast<SERVICE_DESCRIPTIONA*>(described.data());
    if (!QueryServiceConfig2A(service, SERVICE_CONFIG_DESCRIPTION, described.data(), needed, &needed))
        return fail("QueryServiceConfig2");
    std::printf("description: %s\n", orNull(d->lpDescription));
    return 0;
}

bool waitAbsent(SC_HANDLE manager, const char* name)
{
    const DWORD patience = patienceMs();
    for (DWORD waited = 0; waited < patience; waited += pollMs) {
        ServiceHandle service(OpenServiceA(manager, name, SERVICE_QUERY_STATUS));
        if (!service && GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST)
            return true;
        Sleep(pollMs);
    }
    return false;
}

int remove(SC_HANDLE manager, const char* name)
{
    ServiceHandle service(OpenServiceA(manager, name, DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS));
    if (!service) {
        if (GetLastError() != ERROR_SERVICE_DOES_NOT_EXIST)
            return fail("OpenService");
        std::printf("absent\n");
        return 0;
    }
    SERVICE_STATUS status;
    ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    DeleteService(service.get());
    service.reset();
    if (!waitAbsent(manager, name)) {
        std::printf("still there\n");
        return 1;
    }
    std::printf("removed\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 3)
        return 2;
    std::string command = argv[1];
    const char* name = argv[2];

    ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return fail("OpenSCManager");
    if (command == "remove")
        return remove(manager.get(), name);
    if (command == "wait-absent") {
        bool gone = waitAbsent(manager.get(), name);
        std::printf("%s\n", gone ? "absent" : "still there");
        return gone ? 0 : 1;
    }

    ServiceHandle service(OpenServiceA(manager.get(), name, SERVICE_ALL_ACCESS));
    if (!service)
        return fail("OpenService");
    if (command == "start")
        return start(service.get());
    if (command == "stop")
        return stop(service.get());
    if (command == "control" && argc == 4)
        return control(service.get(), std::strtoul(argv[3], nullptr, 10));
    if (command == "query")
        return query(service.get());
    if (command == "config")
        return config(service.get());
    return 2;
}
