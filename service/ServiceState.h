#pragma once

#include "common/UniqueHandle.h"
#include "vornio/FileOutputStream.h"

#include <windows.h>
#include <winsvc.h>

#include <atomic>
#include <cstddef>
#include <mutex>

// 255 bytes of text and the terminating zero.
constexpr std::size_t serviceNameSize = 256;

// Written by main before the dispatcher starts, only read afterwards.
extern char serviceName[serviceNameSize];
extern char serviceDisplayName[serviceNameSize];

// Shared by the control handler and the service thread, which both report through them,
// each report made whole under statusMutex.
extern SERVICE_STATUS serviceStatus;
extern SERVICE_STATUS_HANDLE serviceStatusHandle;
extern std::mutex statusMutex;

// Null until a service run opens its log; the process owns it and never destroys it.
extern VornIO::FileOutputStream* logStream;

// Set to 1 by the control handler and never reset; the service loop polls it.
extern std::atomic<int> stopRequested;

// Manual-reset, signalled right after stopRequested is set: the loop's sleep and each wait for
// curl end on it, so a stop never waits for a pass.
extern const KernelHandle stopEvent;
