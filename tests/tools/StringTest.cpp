/*
 * Tests the CStringT of CStringT.h in its wide and narrow forms. Each test holds its cases in a
 * table and checks the text each call gives, and the length where it matters, including edge cases
 * of empty text and of indices out of range.
 */
#include "CStringT.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CStringT, WideFormatTakesWideStrings)
{
    // In the wide Format, %s takes a wide string. The 5000-character case checks that a long
    // result comes out whole and that GetLength agrees with it.
    struct Case {
        const wchar_t* format;
        std::wstring value;
        std::wstring expected;
    } cases[] = {
        {L"certutil -p %s -f", L"p\u00e4ss word", L"certutil -p p\u00e4ss word -f"},
        {L"[%s]", L"\u4e2d\u6587", L"[\u4e2d\u6587]"},
        {L"[%s]", L"", L"[]"},
        {L"100%% %s", L"x", L"100% x"},
        {L"%s", std::wstring(5000, L'z'), std::wstring(5000, L'z')},
    };
    for (const auto& c : cases) {
        CStringW text;
        text.Format(c.format, c.value.c_str());
        EXPECT_EQ(std::wstring(text.GetString()), c.expected) << c.format;
        EXPECT_EQ(text.GetLength(), static_cast<int>(c.expected.size()));
    }
}

TEST(CStringT, NarrowFormatKeepsBytes)
{
    // The narrow Format copies bytes as given: \xE9 and the \r before the format's \n come through
    // unchanged, and formatting an empty value leaves an empty string.
    CStringA text;
    text.Format("%s\n%s", "out \xE9\r", "err");
    EXPECT_EQ(std::string(text.GetString()), "out \xE9\r\nerr");
    CStringA empty;
    empty.Format("%s", "");
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CStringT, MidNeverReachesPastTheEnd)
{
    // Mid clamps instead of failing. A negative first counts from 0 with the count unchanged, so
    // (-5, 2) gives "ab". A negative count, or a first at or past the end, gives empty. A count of
    // INT_MAX from 3 gives "def", although 3 plus INT_MAX does not fit an int.
    struct Case {
        int first;
        int count;
        const wchar_t* expected;
    } cases[] = {
        {0, 3, L"abc"},   {2, 3, L"cde"},  {-5, 2, L"ab"},  {1, -1, L""},    {4, 10, L"ef"},
        {6, 1, L""},      {7, 1, L""},     {10, 8, L""},    {0, 0, L""},     {0, 2147483647, L"abcdef"},
        {3, 2147483647, L"def"},
    };
    CStringW text(L"abcdef");
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(text.Mid(c.first, c.count).GetString()), c.expected) << c.first << "," << c.count;

    // Mid with one argument runs to the end, and any negative first, down to INT_MIN, gives the
    // whole text.
    struct ToEnd {
        int first;
        const wchar_t* expected;
    } toEnd[] = {{-1, L"abcdef"}, {0, L"abcdef"}, {1, L"bcdef"}, {6, L""}, {9, L""}, {-2147483647 - 1, L"abcdef"}};
    for (const auto& c : toEnd)
        EXPECT_EQ(std::wstring(text.Mid(c.first).GetString()), c.expected) << c.first;
    EXPECT_EQ(std::wstring(CStringW().Mid(0, 1).GetString()), L"");
}

TEST(CStringT, FindGivesFirstIndexOrMinusOne)
{
    CStringW text(L"SHA1 Fingerprint=AB=CD");
    // The first '=' is at index 16, counting from 0; the second one, later in the text, is not
    // reported.
    EXPECT_EQ(text.Find(L"="), 16);
    EXPECT_EQ(text.Find(L"AB"), 17);
    EXPECT_EQ(text.Find(L"#"), -1);
    EXPECT_EQ(CStringW().Find(L"="), -1);
}

TEST(CStringT, RemoveTakesOutEveryOccurrence)
{
    CStringW text(L":AB:CD::\n:");
    // Removes five colons, at 0, 3, 6, 7 and 9. Remove returns how many it took out, so a second
    // call returns 0.
    EXPECT_EQ(text.Remove(L':'), 5);
    EXPECT_EQ(std::wstring(text.GetString()), L"ABCD\n");
    EXPECT_EQ(text.Remove(L':'), 0);
}

TEST(CStringT, TrimRemovesTheWhiteSpaceSetAtBothEndsOnly)
{
    // The trimmed set covers \t to \r, the space, no-break space and Unicode spaces such as
    // U+3000, U+2003 and U+2028, but not U+0085, the zero-width space or letters. Inner white
    // space stays, and text made only of white space becomes empty.
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"\t\n\v\f\r AB \r\n", L"AB"},
        {L"\u00a0AB\u00a0", L"AB"},
        {L"\u3000\u2003\u2028AB\u3000", L"AB"},
        {L"A \r\tB", L"A \r\tB"},
        {L"\u0085AB\u0085", L"\u0085AB\u0085"},
        {L"\u200bAB", L"\u200bAB"},
        {L"\u4e00AB", L"\u4e00AB"},
        {L" \u3000 ", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        CStringW text(c.text);
        EXPECT_EQ(std::wstring(text.Trim().GetString()), c.expected) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(CStringT, CompareWithText)
{
    // == compares against text by content, and a default CStringW equals the empty text.
    EXPECT_TRUE(CStringW(L"*") == L"*");
    EXPECT_FALSE(CStringW(L"*a") == L"*");
    EXPECT_TRUE(CStringW() == L"");
    EXPECT_TRUE(CStringW(L"a") != L"b");
    EXPECT_LT(CStringW(L"a").Compare(L"b"), 0);
}

} // namespace
