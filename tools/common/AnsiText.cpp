#include "tools/common/AnsiText.h"

#include <windows.h>

#include <vector>

CStringW ansiToWide(const CStringA& text)
{
    int size = lstrlenA(text.GetString()) + 1;
    if (size >= 0x40000000)
        return CStringW();
    std::vector<wchar_t> wide(static_cast<size_t>(size));
    // The thread's code page, not the system's: the children write in the one the tool runs under.
    if (MultiByteToWideChar(CP_THREAD_ACP, 0, text.GetString(), -1, wide.data(), size) == 0)
        return CStringW();
    return CStringW(wide.data());
}
