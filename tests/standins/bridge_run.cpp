// Runs the Linux program named first with the arguments after it, through the stand-ins' bridge.
#include "common/Forward.h"
#include "common/Text.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    return standins::forwardToLinux(standins::toUtf8(argv[1]), {argv + 2, argv + argc}, {});
}
