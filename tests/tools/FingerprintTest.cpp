/*
 * Table tests for extractFingerprint, applicationIdGroups and isSha1Thumbprint. The cases show
 * extraction keeping what follows the first "=" and dropping colons and line feeds. It also trims
 * white space, including U+00A0 and U+3000 but not U+0085, from the ends. Grouping is then applied
 * to the extracted text.
 */
#include "tools/common/Fingerprint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts to std::wstring so EXPECT_EQ can compare and print the text.
std::wstring str(const CStringW& text) { return text.GetString(); }

TEST(Fingerprint, ExtractionAndApplicationIdGroups)
{
    struct Case {
        const char* name;
        const wchar_t* output;
        const wchar_t* fingerprint;
        const wchar_t* first;
        const wchar_t* last;
    } cases[] = {
        {"openssl SHA-1 line, LF", L"SHA1 Fingerprint=D0:56:69:69:6F:35:69:10:63:D2:6D:16:B6:EF:B4:85:ED:F3:C8:F1\n",
         L"D05669696F35691063D26D16B6EFB485EDF3C8F1", L"35691063", L"D05669696F35"},
        {"openssl SHA-1 line, CR LF",
         L"SHA1 Fingerprint=D0:56:69:69:6F:35:69:10:63:D2:6D:16:B6:EF:B4:85:ED:F3:C8:F1\r\n",
         L"D05669696F35691063D26D16B6EFB485EDF3C8F1", L"35691063", L"D05669696F35"},
        {"40 digits", L"SHA1 Fingerprint=01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67\n",
         L"0123456789ABCDEF0123456789ABCDEF01234567", L"ABCDEF01", L"0123456789AB"},
        {"openssl SHA-256 line", L"sha256 Fingerprint=45:10:B7:BF:CA:A8:5F:CB:4D:E8:3E:80:13:31:A3:DF:D8:5B:9B:B6:1F:"
                                 L"2C:01:B6:20:01:DE:F1:72:FA:DE:2A\n",
         L"4510B7BFCAA85FCB4DE83E801331A3DFD85B9BB61F2C01B62001DEF172FADE2A", L"A85FCB4D", L"4510B7BFCAA8"},
        {"12 characters", L"X=AB:CD:EF:01:23:45\n", L"ABCDEF012345", L"45", L"ABCDEF012345"},
        {"no \"=\"", L"Could not open file or uri for loading certificate from x.crt\nUnable to load certificate\n",
         L"Could not open file or uri for loading certificate from x.crtUnable to load certificate",
         L"open fil", L"Could not op"},
        {"\"=\" last", L"SHA1 Fingerprint=", L"", L"", L""},
        {"a later \"=\" stays", L"a=b=c\n", L"b=c", L"", L"b=c"},
        {"white space at the ends", L"SHA1 Fingerprint= \u00a0\t\u3000AB:CD\u3000\u00a0\r\n", L"ABCD", L"", L"ABCD"},
        {"white space inside stays", L"=AB\r\u00a0CD\n", L"AB\r\u00a0CD", L"", L"AB\r\u00a0CD"},
        {"U+0085 is not white space", L"=\u0085AB\n", L"\u0085AB", L"", L"\u0085AB"},
        {"ERRORCP", L"ERRORCP", L"ERRORCP", L"", L"ERRORCP"},
        {"ERROR", L"ERROR", L"ERROR", L"", L"ERROR"},
        {"empty", L"", L"", L"", L""},
    };
    // Each case checks extraction, then groups built from the extracted text, not from the raw
    // output.
    for (const auto& c : cases) {
        CStringW fingerprint = extractFingerprint(c.output);
        EXPECT_EQ(str(fingerprint), c.fingerprint) << c.name;
        ApplicationIdGroups groups = applicationIdGroups(fingerprint);
        EXPECT_EQ(str(groups.first), c.first) << c.name;
        EXPECT_EQ(str(groups.last), c.last) << c.name;
    }
}

// Only exactly 40 ASCII hexadecimal digits, in any case, count as a thumbprint; 39 or 41 digits, a
// 'G', a space, or a fullwidth digit all fail.
TEST(Fingerprint, OnlyFortyHexadecimalDigitsAreASha1Thumbprint)
{
    struct Case {
        const wchar_t* fingerprint;
        bool thumbprint;
    } cases[] = {
        {L"0123456789ABCDEF0123456789ABCDEF01234567", true},
        {L"0123456789abcdef0123456789abcdef01234567", true},
        {L"0123456789AbCdEf0123456789aBcDeF01234567", true},
        {L"0123456789ABCDEF0123456789ABCDEF0123456", false},
        {L"0123456789ABCDEF0123456789ABCDEF012345678", false},
        {L"0123456789ABCDEF0123456789ABCDEF0123456G", false},
        {L"0123456789ABCDEF01234 6789ABCDEF01234567", false},
        {L"0123456789ABCDEF0123456789ABCDEF0123456\uff10", false},
        {L"ERRORCP", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSha1Thumbprint(c.fingerprint), c.thumbprint) << testing::PrintToString(std::wstring(c.fingerprint));
}

} // namespace
