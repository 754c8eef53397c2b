// Helpers for the service measurements:
//   install NAME COMMANDLINE   register a demand-start service running COMMANDLINE
//   stop-time NAME             send stop and print the milliseconds until STOPPED
#include "common/UniqueHandle.h"

#include <cstdio>
#include <cstring>

namespace {

// stopTime sleeps this long between status queries, so the printed time can lag the real stop by
// about one such gap.
constexpr DWORD pollMs = 5;
// After this long without seeing STOPPED, stopTime gives up and returns 1.
constexpr DWORD patienceMs = 60000;

int install(const char* name, const char* commandLine)
{
    ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return 1;
    // The service and display names are both name, it starts only on demand, and with no account
    // given it runs as LocalSystem.
    ServiceHandle service(CreateServiceA(manager.get(), name, name, SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                                         SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, commandLine, nullptr, nullptr,
                                         "", nullptr, nullptr));
    return service ? 0 : 1;
}

int stopTime(const char* name)
{
    ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    ServiceHandle service(manager ? OpenServiceA(manager.get(), name, SERVICE_STOP | SERVICE_QUERY_STATUS) : nullptr);
    if (!service)
        return 1;
    SERVICE_STATUS status;
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    // The clock starts before the stop is sent, so the time includes ControlService itself.
    QueryPerformanceCounter(&start);
    if (!ControlService(service.get(), SERVICE_CONTROL_STOP, &status))
        return 1;
    for (;;) {
        QueryPerformanceCounter(&now);
        // Taken before the query, so the time printed for a STOPPED answer leaves out that query.
        double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (QueryServiceStatus(service.get(), &status) && status.dwCurrentState == SERVICE_STOPPED) {
            std::printf("%.0f\n", ms);
            return 0;
        }
        // Checked after the status, so a stop seen on the last poll still counts.
        if (ms > patienceMs)
            return 1;
        Sleep(pollMs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The argument count must match exactly; anything else prints the usage and returns 2.
    if (argc == 4 && std::strcmp(argv[1], "install") == 0)
        return install(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "stop-time") == 0)
        return stopTime(argv[2]);
    std::fprintf(stderr, "usage: service_bench install NAME COMMANDLINE | stop-time NAME\n");
    return 2;
}
