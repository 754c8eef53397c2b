/*
 * Scans the text once from its first non-blank. Backslashes are counted and settled only when a
 * quote or another character follows. The scan stops at the first blank outside quotes, and the
 * result stands only if nothing but blanks follows.
 */
#include "tools/common/ChildArgument.h"

namespace {

const wchar_t separators[] = L" \t";

} // namespace

std::optional<std::wstring> soleArgument(const std::wstring& text)
{
    size_t at = text.find_first_not_of(separators);
    if (at == std::wstring::npos)
        return std::nullopt;

    std::wstring argument;
    bool quoted = false;
    size_t backslashes = 0;
    // For example, x\\\"y has three backslashes before the quote: one backslash is kept and the
    // quote is literal, giving x\"y.
    for (; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            argument.append(backslashes / 2, L'\\');
            if (backslashes % 2 == 1) {
                argument.push_back(L'"');
            } else if (quoted && at + 1 < text.size() && text[at + 1] == L'"') {
                argument.push_back(L'"');
                ++at;
            } else {
                quoted = !quoted;
            }
            backslashes = 0;
            continue;
        }
        argument.append(backslashes, L'\\');
        backslashes = 0;
        if (!quoted && (c == L' ' || c == L'\t'))
            break;
        argument.push_back(c);
    }
    // Backslashes at the very end of the text stand for themselves.
    argument.append(backslashes, L'\\');

    // at is now at the breaking blank or at the end. Any non-blank after it is a second argument,
    // so a b yields nothing.
    if (text.find_first_not_of(separators, at) != std::wstring::npos)
        return std::nullopt;
    return argument;
}
