// Checks the error file named by its argument, in its own directory, and prints the answer.
#include "CurlCheck.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 2)
        return 2;
    bool failed = checkCurlErrorFile(argv[1]);
    std::printf("[failed: %s]\n", failed ? "yes" : "no");
    std::fflush(stdout);
    return 0;
}
