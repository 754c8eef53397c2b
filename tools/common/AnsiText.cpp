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

CStringA toThreadAnsi(const CStringW& text)
{
    // Sized by the conversion itself: a character may take more than two bytes (a thread locale
    // with no ANSI code page of its own converts to UTF-8).
    int size = WideCharToMultiByte(CP_THREAD_ACP, 0, text.GetString(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return CStringA();
    std::vector<char> narrow(static_cast<size_t>(size));
    int converted = WideCharToMultiByte(CP_THREAD_ACP, 0, text.GetString(), -1, narrow.data(), size, nullptr, nullptr);
    if (converted <= 0)
        return CStringA();
    return CStringA(narrow.data(), converted - 1);
}
