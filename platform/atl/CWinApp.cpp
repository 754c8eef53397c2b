/*
 * Keeps the most recently built application object in one global, which AfxWinInit fills with the
 * instance, command line and show state.
 */
#include "CWinApp.h"

namespace {
CWinApp* currentApp = nullptr;
}

CWinApp::CWinApp(const wchar_t* appName) : m_pszAppName(appName) { currentApp = this; }

CWinApp::~CWinApp()
{
    // Cleared only when no later object has taken its place.
    if (currentApp == this)
        currentApp = nullptr;
}

BOOL AfxWinInit(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand)
{
    if (!currentApp || !instance)
        return FALSE;
    currentApp->m_hInstance = instance;
    currentApp->m_lpCmdLine = commandLine;
    currentApp->m_nCmdShow = showCommand;
    return TRUE;
}
