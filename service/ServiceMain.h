#pragma once

#include <windows.h>

// Fills serviceStatus with the values every report sends and clears serviceStatusHandle.
void initServiceStatus();

// The service entry; the dispatcher runs it on a thread of its own. Arguments are ignored.
void WINAPI serviceMain(DWORD argc, LPSTR* argv);

// Runs on the dispatcher's thread: a stop (or shutdown) is reported pending and signalled to the
// service thread, which ends what it waits for and carries out the stop.
void WINAPI serviceControlHandler(DWORD control);

// Hands the calling thread to the service control dispatcher until the service has stopped.
void runServiceDispatcher();
