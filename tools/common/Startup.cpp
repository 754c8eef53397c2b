/*
 * Gets the executable's module handle and initialises the framework with the process's command
 * line. On either failure it prints a message and returns false.
 */
#include "tools/common/Startup.h"

#include "tools/common/Console.h"

#include "CWinApp.h"

bool startFramework()
{
    HMODULE module = GetModuleHandleW(nullptr);
    if (!module) {
        printWide(L"ERROR Init\n");
        return false;
    }
    if (!AfxWinInit(module, nullptr, GetCommandLineW(), 0)) {
        printWide(L"MFC Init ERROR!\n");
        return false;
    }
    return true;
}
