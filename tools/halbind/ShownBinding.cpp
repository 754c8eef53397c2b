/*
 * Reads the text of "netsh http show sslcert" into a ShownBinding: it splits the text into lines,
 * reduces each line to the trimmed value after its first ": ", and matches the values by form with
 * isSha1Thumbprint and isBracedGuid.
 */
#include "tools/halbind/ShownBinding.h"

#include "tools/common/Fingerprint.h"

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> linesOf(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // The text after the last newline becomes a line too, so "a\nb" gives two lines and "a\n"
    // gives "a" and an empty one.
    lines.push_back(text.substr(start));
    return lines;
}

// What follows the label: labels may hold a colon ("IP:port"), but none is followed by a blank.
CStringW valueOf(const std::wstring& line)
{
    // A line without ": " yields an empty value, which neither form check accepts.
    const size_t colon = line.find(L": ");
    if (colon == std::wstring::npos)
        return CStringW();
    CStringW value(line.substr(colon + 2).c_str());
    value.Trim();
    return value;
}

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
bool isBracedGuid(const CStringW& value)
{
    const std::wstring text = value.GetString();
    if (text.size() != 38 || text.front() != L'{' || text.back() != L'}')
        return false;
    // Positions 1 to 36 lie between the braces; dashes at 9, 14, 19 and 24 leave groups of 8, 4,
    // 4, 4 and 12 hex digits.
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != L'-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace

std::optional<ShownBinding> readShownBinding(const CStringW& shown)
{
    const std::vector<std::wstring> lines = linesOf(shown.GetString());
    std::optional<CStringW> certhash, appid;
    CStringW certstorename;
    for (size_t i = 0; i < lines.size(); ++i) {
        const CStringW value = valueOf(lines[i]);
        if (!certhash && isSha1Thumbprint(value))
            certhash = value;
        if (!appid && isBracedGuid(value)) {
            appid = value;
            // An application id on the last line leaves the store name empty.
            if (i + 1 < lines.size())
                certstorename = valueOf(lines[i + 1]);
        }
    }
    if (!certhash || !appid)
        return std::nullopt;
    return ShownBinding{*certhash, *appid, certstorename};
}
