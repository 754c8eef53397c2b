// Calls logLine on each argument; with "--log FILE" first, through an open log stream.
#include "ServiceState.h"
#include "vornio/LogLine.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--log") == 0) {
        logStream = new VornIO::FileOutputStream(argv[2]);
        first = 3;
    }
    for (int i = first; i < argc; ++i)
        logLine(argv[i]);
    std::fflush(stdout);
    if (logStream != nullptr)
        logStream->close();
    return 0;
}
