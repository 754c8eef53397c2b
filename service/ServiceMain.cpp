#include "ServiceMain.h"

#include "EventLog.h"
#include "ProgramDirectory.h"
#include "Schedule.h"
#include "Scripts.h"
#include "ServiceState.h"
#include "vornio/LogLine.h"

#include <winsvc.h>

#include <mutex>

namespace {

// "The service cannot be started." in code page 936.
const char* const cannotStartService = "\xB2\xBB\xC4\xDC\xC6\xF4\xB6\xAF\xB7\xFE\xCE\xF1\xA1\xA3";
// "Halwatch service is not installed." in code page 936.
const char* const serviceNotInstalled = "Halwatch\xB7\xFE\xCE\xF1\xC3\xBB\xD3\xD0\xB0\xB2\xD7\xB0";
const char* const serviceStopped = "Wrapper Service Stoped!";

const char* const prepareStart = "Prepare Start Wrapper Service.\r\n";
const char* const started = "Wrapper Service Started.\r\n";
const char* const ended = "Wrapper Service End.\r\n";

const char* const logFileName = "Halwatchwinlog.log";

// Each step of the stop sequence, ending a curl included, takes well under a second.
constexpr DWORD stopWaitHintMs = 3000;

// The caller holds statusMutex.
void send(DWORD state, DWORD checkPoint, DWORD waitHint)
{
    serviceStatus.dwCurrentState = state;
    serviceStatus.dwWin32ExitCode = 0;
    serviceStatus.dwCheckPoint = checkPoint;
    serviceStatus.dwWaitHint = waitHint;
    SetServiceStatus(serviceStatusHandle, &serviceStatus);
}

// Once a stop is reported pending, the start-up reports would take the state back.
void reportStarting(DWORD state)
{
    std::lock_guard<std::mutex> lock(statusMutex);
    if (stopRequested != 1)
        send(state, 0, 0);
}

void reportStopProgress()
{
    std::lock_guard<std::mutex> lock(statusMutex);
    send(SERVICE_STOP_PENDING, serviceStatus.dwCheckPoint + 1, stopWaitHintMs);
}

void reportStopped()
{
    std::lock_guard<std::mutex> lock(statusMutex);
    send(SERVICE_STOPPED, 0, 0);
}

} // namespace

void initServiceStatus()
{
    serviceStatus.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    serviceStatus.dwCurrentState = SERVICE_STOPPED;
    // Shutdown too, so the wrapped application's stop script runs when Windows shuts down.
    serviceStatus.dwControlsAccepted = SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN;
    serviceStatus.dwWin32ExitCode = 0;
    serviceStatus.dwServiceSpecificExitCode = 0;
    serviceStatus.dwCheckPoint = 0;
    serviceStatus.dwWaitHint = 0;
    serviceStatusHandle = nullptr;
}

void WINAPI serviceMain(DWORD, LPSTR*)
{
    serviceStatus.dwCurrentState = SERVICE_START_PENDING;
    serviceStatusHandle = RegisterServiceCtrlHandlerA(serviceName, serviceControlHandler);
    if (serviceStatusHandle == nullptr) {
        reportEvent(serviceNotInstalled);
        return;
    }
    reportStarting(SERVICE_START_PENDING);
    // Reported running before the log exists and before the wrapped application starts.
    reportStarting(SERVICE_RUNNING);

    logStream = new VornIO::FileOutputStream(getProgramDirectory() + logFileName);
    logLine(prepareStart);
    logStream->flush();
    runStartScript();
    logLine(started);
    logStream->flush();

    // The sleep ends at once on a stop, and no pass starts once one is requested.
    for (;;) {
        WaitForSingleObject(stopEvent.get(), 1000);
        if (stopRequested == 1)
            break;
        runSchedule();
        logStream->flush();
    }

    reportStopProgress();
    logLine(ended);
    runStopScript();
    reportStopProgress();
    reportEvent(serviceStopped);
    reportStopProgress();
    logStream->close();
    // The last act: once stopped is reported, the dispatcher returns and the process ends.
    reportStopped();
}

void WINAPI serviceControlHandler(DWORD control)
{
    if (control != SERVICE_CONTROL_STOP && control != SERVICE_CONTROL_SHUTDOWN)
        return;
    std::lock_guard<std::mutex> lock(statusMutex);
    // A stop already under way reports its own progress, and nothing may follow its STOPPED.
    if (stopRequested == 1)
        return;
    send(SERVICE_STOP_PENDING, 1, stopWaitHintMs);
    stopRequested = 1;
    SetEvent(stopEvent.get());
}

void runServiceDispatcher()
{
    SERVICE_TABLE_ENTRYA table[] = {{serviceName, serviceMain}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherA(table))
        reportEvent(cannotStartService);
}
