// Prints a file's bytes, opened the way another reader of the log would open it.
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    char buffer[4096];
    DWORD got = 0, put = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        WriteFile(out, buffer, got, &put, nullptr);
    CloseHandle(file);
    return 0;
}
