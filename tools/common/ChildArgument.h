#pragma once

#include <optional>
#include <string>

// The one argument that a child's C run time makes of text standing in its command line after a
// blank: blanks and tabs outside quotes separate arguments, 2n backslashes before a quote give n
// and the quote opens or closes a quoted part, 2n+1 give n and a literal quote, "" inside a
// quoted part is a literal quote, and other backslashes stand for themselves. Nothing when the
// text makes no argument or several.
std::optional<std::wstring> soleArgument(const std::wstring& text);
