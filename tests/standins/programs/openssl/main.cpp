// openssl.exe for this machine: the real Linux openssl, with its arguments, streams and exit code.
#include "common/Forward.h"

int wmain(int argc, wchar_t** argv)
{
    return standins::forwardToLinux("/usr/bin/openssl", {argv + 1, argv + argc},
                                    {L"-in", L"-out", L"-inkey", L"-keyout"});
}
