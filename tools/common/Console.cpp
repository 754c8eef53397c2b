/*
 * All output goes through writeBytes, which writes to stdout and flushes on every call. printWide
 * formats wide text and converts it one character at a time with wctomb in the C locale.
 * printNarrow formats narrow text and writes its bytes as they are. useBinaryStdout is the only
 * call that sets the stream's mode.
 */
#include "tools/common/Console.h"

#include "CStringT.h"

#include <fcntl.h>
#include <io.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void writeBytes(const char* bytes, size_t count)
{
    fwrite(bytes, 1, count, stdout);
    // Each line is out before the next child starts.
    fflush(stdout);
}

// A character the locale cannot represent becomes "?", as in the run time's wide output.
std::string toLocaleNarrow(const CStringW& text)
{
    std::string narrow;
    char bytes[MB_LEN_MAX];
    for (const wchar_t* c = text.GetString(); *c; ++c) {
        // wctomb returns a negative count for a character the locale cannot represent. Otherwise
        // it writes at most MB_LEN_MAX bytes, which is the size of the buffer.
        int n = wctomb(bytes, *c);
        if (n < 0)
            narrow.push_back('?');
        else
            narrow.append(bytes, static_cast<size_t>(n));
    }
    return narrow;
}

} // namespace

void useBinaryStdout() { _setmode(_fileno(stdout), _O_BINARY); }

void printWide(const wchar_t* format, ...)
{
    CStringW text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    std::string narrow = toLocaleNarrow(text);
    writeBytes(narrow.data(), narrow.size());
}

void printNarrow(const char* format, ...)
{
    CStringA text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    // The count comes from GetLength, so the formatted text's own length decides what is written.
    writeBytes(text.GetString(), static_cast<size_t>(text.GetLength()));
}
