/*
 * Defines the process-wide service state declared in ServiceState.h; stopEvent starts as an
 * unnamed, manual-reset, unsignalled event, created during static initialisation.
 */
#include "ServiceState.h"

char serviceName[serviceNameSize] = {};
char serviceDisplayName[serviceNameSize] = {};

SERVICE_STATUS serviceStatus = {};
SERVICE_STATUS_HANDLE serviceStatusHandle = nullptr;
std::mutex statusMutex;

VornIO::FileOutputStream* logStream = nullptr;

std::atomic<int> stopRequested{0};

const KernelHandle stopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr));
