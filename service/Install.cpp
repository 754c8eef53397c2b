#include "Install.h"

#include "EventLog.h"
#include "ServiceState.h"
#include "common/UniqueHandle.h"
#include "vornio/LogLine.h"

#include <string>

namespace {

const char* const cannotOpenManager = "Can not open Service Manager!";
const char* const cannotOpen = "Can not open!";
// "The service cannot be deleted" in code page 936.
const char* const cannotDelete = "\xCE\xDE\xB7\xA8\xC9\xBE\xB3\xFD\xB7\xFE\xCE\xF1";

ServiceHandle openManager() { return ServiceHandle(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)); }

// The path gets the room it needs: a shortened one would register a program that is not there.
std::string programPath()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

bool isServiceInstalled()
{
    ServiceHandle manager = openManager();
    if (!manager)
        return false;
    ServiceHandle service(OpenServiceA(manager.get(), serviceName, SERVICE_QUERY_CONFIG));
    return static_cast<bool>(service);
}

bool installService()
{
    if (isServiceInstalled())
        return true;
    ServiceHandle manager = openManager();
    if (!manager) {
        logLine(cannotOpenManager);
        return false;
    }
    // The name is always written out, so the service is always started with "-n".
    std::string commandLine = "\"" + programPath() + "\" -n " + serviceName;
    ServiceHandle service(CreateServiceA(manager.get(), serviceName, serviceDisplayName, SERVICE_ALL_ACCESS,
                                         SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                                         commandLine.c_str(), nullptr, nullptr, "", nullptr, nullptr));
    if (!service) {
        logLine(cannotOpen);
        return false;
    }
    // A missing description does not make the installation fail.
    char descriptionText[] = "Halwatch";
    SERVICE_DESCRIPTIONA description{descriptionText};
    ChangeServiceConfig2A(service.get(), SERVICE_CONFIG_DESCRIPTION, &description);
    return true;
}

bool uninstallService()
{
    ServiceHandle manager = openManager();
    if (!manager) {
        logLine(cannotOpenManager);
        return false;
    }
    if (!isServiceInstalled())
        return true;
    ServiceHandle service(OpenServiceA(manager.get(), serviceName, DELETE | SERVICE_STOP));
    if (!service) {
        logLine(cannotOpen);
        return false;
    }
    // Not waited for: the deletion takes effect once the service has run its stop sequence.
    SERVICE_STATUS status;
    ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    bool deleted = DeleteService(service.get()) != 0;
    service.reset();
    manager.reset();
    if (!deleted) {
        reportEvent(cannotDelete);
        return false;
    }
    return true;
}
