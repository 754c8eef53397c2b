/*
 * Checks soleArgument against a table of command-line tails. Each tail must parse to exactly one
 * argument under the C run-time's quoting rules, or to nullopt when it holds two arguments, none,
 * or only white space.
 */
#include "tools/common/ChildArgument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(SoleArgument, TakesQuotesAndBackslashesAsAChildsRunTimeDoes)
{
    // Backslashes are literal unless a quote follows them: 2n backslashes before a quote give n
    // and the quote opens or closes, while 2n+1 give n and a literal quote. Inside quotes, ""
    // gives one quote. Leading blanks are skipped, and an unclosed quote is accepted.
    struct Case {
        const wchar_t* text;
        std::optional<std::wstring> argument;
    } cases[] = {
        {L"site.pfx.crt", L"site.pfx.crt"},
        {L"\"x y\\site.pfx\".crt", L"x y\\site.pfx.crt"},
        {L"\"C:\\Program Files\\Halwatch\\site.pfx\".crt", L"C:\\Program Files\\Halwatch\\site.pfx.crt"},
        {L" \t\"x y\\site.pfx\".crt", L"x y\\site.pfx.crt"},
        {L"\"x y\\site.pfx.crt", L"x y\\site.pfx.crt"},
        {L"\\\\server\\share\\site.pfx.crt", L"\\\\server\\share\\site.pfx.crt"},
        {L"\"C:\\certs\\\\\"site.pfx.crt", L"C:\\certs\\site.pfx.crt"},
        {L"a\\\"b.crt", L"a\"b.crt"},
        {L"a\\\\\\\"b.crt", L"a\\\"b.crt"},
        {L"\"a\"\"b c\".crt", L"a\"b c.crt"},
        {L"a\\", L"a\\"},
        {L"\"\"", L""},
        {L"x y\\site.pfx.crt", std::nullopt},
        {L"\"x y\\site.pfx\" .crt", std::nullopt},
        {L"x\ty.crt", std::nullopt},
        {L"", std::nullopt},
        {L" \t", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(soleArgument(c.text), c.argument) << testing::PrintToString(std::wstring(c.text));
}

} // namespace
