/*
 * Starts the wrapper's start and stop command scripts from the program directory through the
 * shell, hidden and not waited for; a missing script is skipped.
 */
#include "Scripts.h"

#include "FileUtil.h"
#include "ProgramDirectory.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

int runScript(const char* name)
{
    std::string directory = getProgramDirectory();
    std::string script = directory + name;
    if (!fileExists(script))
        return 0;
    ShellExecuteA(nullptr, "open", script.c_str(), nullptr, directory.c_str(), SW_HIDE);
    return 1;
}

} // namespace

int runStartScript() { return runScript("startservicewrapper.cmd"); }

int runStopScript() { return runScript("stopservicewrapper.cmd"); }

int runRestartScripts()
{
    // Neither result is checked, and the start script follows without waiting for the stop script
    // to end.
    runStopScript();
    runStartScript();
    return 1;
}
