/*
 * Tests the certificate-line helpers: the split at "@@", password masking, percent-encoding, the
 * request URL and error file name built from parsed fields, and curl's parameter string. Parsed
 * flattens a parse result into one comparable value, so table-driven cases can use EXPECT_EQ and
 * print failures readably through PrintTo.
 */
#include "CertificateLine.h"
#include "Download.h"

#include <gtest/gtest.h>

namespace {

// ok false always goes with four empty strings, so every failed parse equals the single constant
// malformed.
struct Parsed {
    bool ok;
    std::string outputFile, certsid, downpass, filetype;
};

bool operator==(const Parsed& a, const Parsed& b)
{
    return a.ok == b.ok && a.outputFile == b.outputFile && a.certsid == b.certsid && a.downpass == b.downpass &&
           a.filetype == b.filetype;
}

void PrintTo(const Parsed& p, std::ostream* os)
{
    *os << (p.ok ? "" : "malformed ") << testing::PrintToString(p.outputFile) << " "
        << testing::PrintToString(p.certsid) << " " << testing::PrintToString(p.downpass) << " "
        << testing::PrintToString(p.filetype);
}

// Discards whatever parseCertificateLine left in fields on failure, so a failed parse compares
// equal to malformed however far it got.
Parsed parse(const std::string& line)
{
    CertificateLine fields;
    bool ok = parseCertificateLine(line, fields);
    if (!ok)
        return {false, "", "", "", ""};
    return {true, fields.outputFile, fields.certsid, fields.downpass, fields.filetype};
}

const Parsed malformed{false, "", "", "", ""};

} // namespace

// The line splits at its first three "@@"; everything after the third, later separators included,
// is the filetype. For example, in "a@@@b@@c" the first "@@" sits at index 1, which gives "a"; the
// rest, "@b@@c", gives "@b" and "c", and with no third separator the filetype is empty. Fewer than
// two separators, "@@@" included, is malformed. Blanks around a field are trimmed, but tabs are
// kept.
TEST(CertificateLine, SplitsAtTheFirstThreeSeparators)
{
    struct Case {
        std::string line;
        Parsed parsed;
    } cases[] = {
        {"site.pfx@@id1@@pw@@pfx", {true, "site.pfx", "id1", "pw", "pfx"}},
        {"site.pfx@@id1@@pw", {true, "site.pfx", "id1", "pw", ""}},
        {"site.pfx@@id1@@pw@@", {true, "site.pfx", "id1", "pw", ""}},
        {"site.pfx@@id1@@pw@@pfx@@more@@", {true, "site.pfx", "id1", "pw", "pfx@@more@@"}},
        {"site.pfx@@id1@@pw@@@@x", {true, "site.pfx", "id1", "pw", "@@x"}},
        {"a@@@b@@c", {true, "a", "@b", "c", ""}},
        {"a@b@@c@@d", {true, "a@b", "c", "d", ""}},
        {"a@@@@c", {true, "a", "", "c", ""}},
        {"@@@@", {true, "", "", "", ""}},
        {"@@@@@@", {true, "", "", "", ""}},
        {"@@@", malformed},
        {"site.pfx", malformed},
        {"site.pfx@@id1", malformed},
        {"site.pfx@id1@pw", malformed},
        {"", malformed},
        {"  site.pfx  @@ id1 @@  pw  @@ pfx ", {true, "site.pfx", "id1", "pw", "pfx"}},
        {"\tsite.pfx\t@@id1@@ \tpw\t @@pfx", {true, "\tsite.pfx\t", "id1", "\tpw\t", "pfx"}},
        {"my site.pfx@@i&d=1#+%@@p\"w d@@t&y", {true, "my site.pfx", "i&d=1#+%", "p\"w d", "t&y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parse(c.line), c.parsed);
    }
}

// certsid and filetype refuse blanks, tabs, quotes, backslash and the characters forbidden in file
// names. The password accepts all of them, and the output file accepts backslash, colon and blank
// but not a quote.
TEST(CertificateLine, RefusesFieldsThatCannotStandOnCurlsCommandLine)
{
    for (char c : std::string(" \t\"\\/:*?<>|")) {
        const std::string bad = std::string("a") + c + "b";
        SCOPED_TRACE(testing::PrintToString(bad));
        EXPECT_EQ(parse("site.pfx@@" + bad + "@@pw@@pfx"), malformed);
        EXPECT_EQ(parse("site.pfx@@id1@@pw@@" + bad), malformed);
        // The password goes only into the URL, percent-encoded.
        EXPECT_EQ(parse("site.pfx@@id1@@" + bad + "@@pfx"), (Parsed{true, "site.pfx", "id1", bad, "pfx"}));
    }
    EXPECT_EQ(parse("my \"site\".pfx@@id1@@pw@@pfx"), malformed);
    EXPECT_EQ(parse("C:\\certs\\my site.pfx@@id1@@pw@@pfx"),
              (Parsed{true, "C:\\certs\\my site.pfx", "id1", "pw", "pfx"}));
    // Blanks around a field are trimmed before the test.
    EXPECT_EQ(parse("site.pfx@@ id1 @@pw@@ pfx "), (Parsed{true, "site.pfx", "id1", "pw", "pfx"}));
}

// The password may itself hold "@@": all that follows the second separator is hidden.
TEST(CertificateLine, ALoggedLineShowsNothingAfterItsSecondSeparator)
{
    struct Case {
        std::string line, logged;
    } cases[] = {
        {"\"D:\\My Certs\\site.pfx\"@@1001@@s3cret@@pfx", "\"D:\\My Certs\\site.pfx\"@@1001@@***"},
        {" site.pfx @@ id 1 @@ s3cret @@ p fx ", " site.pfx @@ id 1 @@***"},
        {"site.pfx@@id1@@s3cret", "site.pfx@@id1@@***"},
        {"site.pfx@@id1@@", "site.pfx@@id1@@***"},
        {"site.pfx@@id1@@s3cret@@p|fx@@more@@", "site.pfx@@id1@@***"},
        {"site.pfx@@1001@@pa@@ss word@@pfx", "site.pfx@@1001@@***"},
        {"a@@@b@@@s3cret@@@x", "a@@@b@@***"},
        // No password field: the line is all there is to find it by.
        {"site.pfx@@id1", "site.pfx@@id1"},
        {"no separators", "no separators"},
        {"", ""},
    };
    // withoutPassword keeps the line up to and including its second "@@" and appends ***, even
    // when nothing follows. With fewer separators it returns the line unchanged; for example
    // "a@@@b@@@s3cret@@@x" keeps "a@@@b@@".
    for (const Case& c : cases)
        EXPECT_EQ(withoutPassword(c.line), c.logged) << c.line;
}

// Every byte outside letters, digits and -._~ becomes '%' plus two capital hex digits, NUL and
// high bytes included; '&' (0x26), for example, becomes %26. '%' itself passes through, so
// already-encoded values are not encoded twice.
TEST(CertificateLine, PercentEncodesEveryByteButUnreservedOnesAndPercent)
{
    struct Case {
        std::string value, encoded;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"already%20encoded%2B", "already%20encoded%2B"},
        {"100%", "100%"},
        {"a&b#c+d=e f", "a%26b%23c%2Bd%3De%20f"},
        {"\"'\\/:;?@[]{}<>|!$()*,^`", "%22%27%5C%2F%3A%3B%3F%40%5B%5D%7B%7D%3C%3E%7C%21%24%28%29%2A%2C%5E%60"},
        {"\t\r\n\x01\x7f", "%09%0D%0A%01%7F"},
        {"\xe9\xff\x80", "%E9%FF%80"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        EXPECT_EQ(percentEncode(c.value), c.encoded);
    }
}

// requestUrl appends a fixed query to HALWATCH_SERVER_URL, with certsid, downpass, clientid and
// filetype each percent-encoded and empty values left empty. errorFileName uses the raw certsid
// and filetype.
TEST(CertificateLine, BuildsTheRequestFromEncodedValuesAndTheErrorFileNameFromThemUnchanged)
{
    struct Case {
        CertificateLine fields;
        std::string clientid, url, errorFile;
    } cases[] = {
        {{"site.pfx", "id1", "pw", "pfx"},
         "host-7",
         "vornhub.qel?qelv=downloadcertauto&certsid=id1&downpass=pw&clientid=host-7&filetype=pfx",
         "curlerrors_id1_pfx.txt"},
        {{"site.pfx", "id1", "pw", ""},
         "default",
         "vornhub.qel?qelv=downloadcertauto&certsid=id1&downpass=pw&clientid=default&filetype=",
         "curlerrors_id1_.txt"},
        {{"x", "", "", ""}, "", "vornhub.qel?qelv=downloadcertauto&certsid=&downpass=&clientid=&filetype=",
         "curlerrors__.txt"},
        {{"x", "i&d", "p w\"#", "a@@b"},
         "c=1&d",
         "vornhub.qel?qelv=downloadcertauto&certsid=i%26d&downpass=p%20w%22%23&clientid=c%3D1%26d&filetype=a%40%40b",
         "curlerrors_i&d_a@@b.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(requestUrl(c.fields, c.clientid), HALWATCH_SERVER_URL + c.url);
        EXPECT_EQ(errorFileName(c.fields), c.errorFile);
    }
    EXPECT_EQ(defaultServerUrl(), HALWATCH_SERVER_URL);
}

// The output name and the URL are wrapped in quotes without escaping inner quotes, and the error
// file name stays unquoted. -f fails on HTTP errors and --max-redirs 0 refuses any redirect.
TEST(CurlParameters, NameTheErrorFileTheTemporaryOutputNoRedirectTheTimeLimitAndTheUrl)
{
    EXPECT_EQ(temporaryFileName("certs\\site.pfx"), "certs\\site.pfx.part");
    const std::string limit = std::to_string(HALWATCH_CURL_MAX_TIME);
    EXPECT_EQ(curlParameters("curlerrors_id1_pfx.txt", "site.pfx.part", "https://h/vornhub.qel?a=1&b=2"),
              "--stderr curlerrors_id1_pfx.txt -o \"site.pfx.part\" -f -L --max-redirs 0 --max-time " + limit +
                  " \"https://h/vornhub.qel?a=1&b=2\"");
    EXPECT_EQ(curlParameters("curlerrors_a b_.txt", "my \"site\".pfx.part", "u v\"w"),
              "--stderr curlerrors_a b_.txt -o \"my \"site\".pfx.part\" -f -L --max-redirs 0 --max-time " + limit +
                  " \"u v\"w\"");
}
