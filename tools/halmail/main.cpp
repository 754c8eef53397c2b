/*
 * Entry point of halmail: it checks the argument count, starts the framework and passes the
 * services, PFX path and password to enableForExchange.
 */
#include "tools/common/Console.h"
#include "tools/common/Startup.h"
#include "tools/halmail/Exchange.h"

#include "CWinApp.h"

CWinApp theApp;

namespace {

const wchar_t* const usageText =
    L"ERROR ARGs! Usage: \nHalmail SERVICES pfx_certfile Pfx_pass\n"
    L"SERVICES: <None | IMAP | POP | UM | IIS | SMTP | Federation>\n"
    L"You can specify multiple values separated by commas.";

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    useBinaryStdout();
    if (argc < 4) {
        printWide(usageText);
        // The exit code is 2 for too few arguments, 1 for a failed start or enable, and 0 for
        // success.
        return 2;
    }
    if (!startFramework())
        return 1;
    // Arguments after the third are accepted and not used.
    return enableForExchange(argv[1], argv[2], argv[3]) ? 0 : 1;
}
