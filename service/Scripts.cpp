#include "Scripts.h"

#include "ProgramDirectory.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

bool isFile(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int runScript(const char* name)
{
    std::string directory = getProgramDirectory();
    std::string script = directory + name;
    if (!isFile(script))
        return 0;
    ShellExecuteA(nullptr, "open", script.c_str(), nullptr, directory.c_str(), SW_HIDE);
    return 1;
}

} // namespace

int runStartScript() { return runScript("startservicewrapper.cmd"); }

int runStopScript() { return runScript("stopservicewrapper.cmd"); }

int runRestartScripts()
{
    runStopScript();
    runStartScript();
    return 1;
}
