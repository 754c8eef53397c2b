/*
 * Entry point of halbind: it checks the argument count, starts the framework and hands the
 * endpoint, PFX path and password to bindCertificate, whose result becomes the exit code.
 */
#include "tools/common/CommandRunner.h"
#include "tools/common/Console.h"
#include "tools/common/Startup.h"
#include "tools/halbind/Binding.h"

#include "CWinApp.h"

CWinApp theApp;

namespace {

const wchar_t* const usageText =
    L"ERROR ARGs! \nUsage: Halbind ipport[*hostnameport] certfile pass [website]\n"
    L"ipport[*hostnameport] param: please run \"netsh http add sslcert help\" to got help!";

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    useBinaryStdout();
    if (argc < 4) {
        printWide(usageText);
        CStringA help = runCommand(L"netsh http add sslcert help");
        printNarrow("\n\nnetsh http add sslcert help\n%s", help.GetString());
        // Exit code 2 marks too few arguments, 1 a failed start or binding, and 0 success.
        return 2;
    }
    if (!startFramework())
        return 1;
    // A fourth argument, the website, is accepted and not used.
    return bindCertificate(argv[1], argv[2], argv[3]) ? 0 : 1;
}
