#include "CommandLine.h"
#include "Install.h"
#include "ServiceMain.h"
#include "Scripts.h"
#include "vornio/LogLine.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <string>

namespace {

const char* const installOk = "Halwatch Install OK!";
const char* const installFail = "Halwatch Install FAIL!";
const char* const uninstallOk = "Halwatch UNInstall OK!";
const char* const uninstallFail = "Halwatch UNInstall FAIL!";

// A script that runs these can tell a failure by the exit code.
int report(bool succeeded, const char* ok, const char* fail)
{
    logLine(succeeded ? ok : fail);
    return succeeded ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Messages end in a bare line feed; text mode would add carriage returns.
    _setmode(_fileno(stdout), _O_BINARY);

    std::string joined;
    if (!readCommandLine(argc, argv, joined))
        return 1;
    initServiceStatus();

    switch (findCommand(joined)) {
    case Command::Install:
        return report(installService(), installOk, installFail);
    case Command::Uninstall:
        return report(uninstallService(), uninstallOk, uninstallFail);
    case Command::Stop:
        runStopScript();
        break;
    case Command::Start:
        runStartScript();
        break;
    case Command::Restart:
        runRestartScripts();
        break;
    case Command::None:
        runServiceDispatcher();
        break;
    }
    return 0;
}
