// Stands in for a curl.exe that never ends: writes part of its -o file, then hangs.
#include <windows.h>

#include <cstring>
#include <fstream>

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-o") == 0)
            std::ofstream(argv[i + 1], std::ios::binary) << "partial";
    Sleep(120000);
    return 0;
}
