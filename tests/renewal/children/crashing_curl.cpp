// Stands in for a curl.exe that crashes mid-transfer: half a body in its -o file, only the
// progress meter in its --stderr file, and the exit code of an access violation.
#include <cstring>
#include <fstream>

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0)
            std::ofstream(argv[i + 1], std::ios::binary) << "half a certificate";
        if (std::strcmp(argv[i], "--stderr") == 0)
            std::ofstream(argv[i + 1], std::ios::binary)
                << "  % Total    % Received % Xferd  Average Speed   Time    Time     Time  Current\n";
    }
    return static_cast<int>(0xC0000005);
}
