// Prints its argument through the tools' wide output, then a fixed text through the narrow one.
#include "tools/common/Console.h"

int wmain(int argc, wchar_t* argv[])
{
    useBinaryStdout();
    printWide(L"[%s]\n", argc > 1 ? argv[1] : L"");
    printNarrow("%s", "narrow \xE9\r\n");
    return 0;
}
