/*
 * Gives StringTraits its run-time parts: printf-style formatting into an exactly sized string,
 * counted first and then written, and a wide white-space test.
 */
#include "CStringT.h"

#include <windows.h>

#include <cstdio>

// msvcrt's own _vsnwprintf: MinGW's ANSI stdio would read a wide "%s" as a narrow string.
std::wstring StringTraits<wchar_t>::format(const wchar_t* format, va_list args)
{
    va_list counting;
    va_copy(counting, args);
    int length = _vscwprintf(format, counting);
    va_end(counting);
    // A format error (negative length) and an empty result both give the empty string.
    if (length <= 0)
        return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    _vsnwprintf(&text[0], text.size(), format, args);
    return text;
}

std::string StringTraits<char>::format(const char* format, va_list args)
{
    va_list counting;
    va_copy(counting, args);
    int length = _vscprintf(format, counting);
    va_end(counting);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    _vsnprintf(&text[0], text.size(), format, args);
    return text;
}

bool StringTraits<wchar_t>::isSpace(wchar_t c)
{
    // Tab through carriage return, space and no-break space are answered without a system call.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0)
        return true;
    if (c < 0x100)
        return false;
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE1, &c, 1, &type) && (type & C1_SPACE);
}
