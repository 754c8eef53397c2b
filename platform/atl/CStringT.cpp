#include "CStringT.h"

#include <windows.h>

#include <cstdio>

namespace {

// Measures, then prints: Count and Print are the run time's counting and printing variants.
template <typename Char, typename Count, typename Print>
std::basic_string<Char> formatWith(Count count, Print print, const Char* format, va_list args)
{
    va_list counting;
    va_copy(counting, args);
    int length = count(format, counting);
    va_end(counting);
    if (length <= 0)
        return {};
    std::basic_string<Char> text(static_cast<size_t>(length), Char());
    print(&text[0], text.size(), format, args);
    return text;
}

} // namespace

// msvcrt's own _vsnwprintf: MinGW's ANSI stdio would read a wide "%s" as a narrow string.
std::wstring StringTraits<wchar_t>::format(const wchar_t* format, va_list args)
{
    return formatWith(_vscwprintf, _vsnwprintf, format, args);
}

std::string StringTraits<char>::format(const char* format, va_list args)
{
    return formatWith(_vscprintf, _vsnprintf, format, args);
}

bool StringTraits<wchar_t>::isSpace(wchar_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0)
        return true;
    if (c < 0x100)
        return false;
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE1, &c, 1, &type) && (type & C1_SPACE);
}
