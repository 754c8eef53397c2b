#include <fcntl.h>
#include <io.h>
#include <cstdio>

int main()
{
    // Messages end in a bare line feed; text mode would add carriage returns.
    _setmode(_fileno(stdout), _O_BINARY);
    return 0;
}
