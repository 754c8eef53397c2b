#pragma once

#include <windows.h>

// The application object: one global instance per program, registered when it is constructed.
class CWinApp {
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    const wchar_t* m_pszAppName;
    HINSTANCE m_hInstance = nullptr;
    LPWSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 0;
};

// Starts the framework for the registered application object; FALSE without one or without a module.
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);
