/*
 * Checks the openssl program run through runStandin: its version line, its failure report,
 * exporting a certificate from a PFX by relative and Windows path, and the order of certificates
 * it reads from a PFX built by ChainPfx. Each test uses one TempDir as both working and state
 * directory. Output is compared with what openssl itself prints, such as the colon-separated SHA1
 * fingerprint and the subject lines.
 */
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testsupport;

namespace {

TEST(Openssl, PrintsItsVersion)
{
    TempDir dir("openssl-version");
    RunResult r = runStandin("openssl", "version", dir.path(), dir.path());
    // Checked as a prefix, so any version line beginning "OpenSSL 3." passes as long as it ends in
    // a newline.
    EXPECT_EQ(r.out.rfind("OpenSSL 3.", 0), 0u) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exitCode, 0u);
}

TEST(Openssl, ReportsFailureOnStandardErrorWithItsExitCode)
{
    TempDir dir("openssl-fail");
    // A missing input file gives exit code 1, nothing on stdout and a message on stderr that names
    // the file.
    RunResult r = runStandin("openssl", "x509 -fingerprint -noout -in absent.pfx.crt", dir.path(), dir.path());
    EXPECT_EQ(r.exitCode, 1u);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("absent.pfx.crt"), std::string::npos) << r.err;
}

// The export and fingerprint lines as the tools write them, for a relative and a Windows path.
class OpensslExport : public testing::TestWithParam<bool> {};

TEST_P(OpensslExport, LeavesTheCrtBesideThePfxAndPrintsItsFingerprint)
{
    TempDir dir("openssl-export");
    TestPfx pfx = makePfx(dir, "site", "localhost", "right");
    // true passes the PFX's full Windows path and false its bare name in dir; either way the .crt
    // lands beside the PFX and is read back as dir's site.pfx.crt.
    std::string file = GetParam() ? pfx.path : "site.pfx";

    RunResult exported = runStandin(
        "openssl", "pkcs12 -in " + file + " -out " + file + ".crt -clcerts -nodes -nokeys -passin pass:right", dir.path(),
        dir.path());
    EXPECT_EQ(exported.exitCode, 0u) << exported.err;
    EXPECT_NE(readFile(dir.file("site.pfx.crt")).find("-----BEGIN CERTIFICATE-----"), std::string::npos);

    RunResult fingerprint =
        runStandin("openssl", "x509 -fingerprint -noout -in " + file + ".crt", dir.path(), dir.path());
    // Rebuilds openssl's form from the thumbprint by putting colons between byte pairs, so
    // "AB12CD" becomes "AB:12:CD".
    std::string expected = "SHA1 Fingerprint=";
    for (size_t i = 0; i < pfx.thumbprint.size(); i += 2)
        expected += (i ? ":" : "") + pfx.thumbprint.substr(i, 2);
    EXPECT_EQ(fingerprint.out, expected + "\n");
    // 40 hex digits, the length of a SHA-1 digest.
    EXPECT_EQ(pfx.thumbprint.size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Paths, OpensslExport, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Windows" : "Relative"; });

// The subjects' common names that openssl writes for a PFX, in its order.
std::vector<std::string> commonNames(const std::string& pemText)
{
    std::vector<std::string> names;
    const std::string key = "subject=O = Halwatch Test, CN = ";
    // Finds each subject line by its fixed prefix, in output order, and keeps the rest of that
    // line. Searching again from at + 1 moves past the match just found, and a last line without a
    // newline runs to the end of the text.
    for (size_t at = pemText.find(key); at != std::string::npos; at = pemText.find(key, at + 1))
        names.push_back(pemText.substr(at + key.size(), pemText.find('\n', at) - at - key.size()));
    return names;
}

// openssl keeps the PFX's order of bags; -clcerts writes the certificate that goes with the key alone.
TEST(OpensslChainPfx, KeepsTheOrderOfTheBagsAndAValidMac)
{
    TempDir dir("openssl-chain");
    ChainPfx chain(dir, "right");
    const std::string site = "localhost", intermediate = "Halwatch Test Intermediate", root = "Halwatch Test Root";
    // For each bag order, plain -nokeys must list the three subjects in the written order and
    // -clcerts only the site's. A wrong password must fail the MAC check, which shows the
    // reordered file still carries a valid MAC.
    struct Case {
        std::vector<ChainPfx::Part> order;
        std::vector<std::string> names;
    } cases[] = {
        {{ChainPfx::Root, ChainPfx::Intermediate, ChainPfx::Site}, {root, intermediate, site}},
        {{ChainPfx::Intermediate, ChainPfx::Site, ChainPfx::Root}, {intermediate, site, root}},
        {{ChainPfx::Site, ChainPfx::Intermediate, ChainPfx::Root}, {site, intermediate, root}},
    };
    for (const auto& c : cases) {
        // Each case is traced by its first name, which differs between the three.
        SCOPED_TRACE(c.names.front());
        chain.write("ordered.pfx", c.order);
        RunResult all = runStandin("openssl", "pkcs12 -in ordered.pfx -nokeys -passin pass:right", dir.path(), dir.path());
        EXPECT_EQ(all.exitCode, 0u) << all.err;
        EXPECT_EQ(commonNames(all.out), c.names);
        RunResult own =
            runStandin("openssl", "pkcs12 -in ordered.pfx -clcerts -nokeys -passin pass:right", dir.path(), dir.path());
        EXPECT_EQ(commonNames(own.out), std::vector<std::string>{site});
        RunResult wrong = runStandin("openssl", "pkcs12 -in ordered.pfx -nokeys -passin pass:wrong", dir.path(), dir.path());
        EXPECT_NE(wrong.err.find("Mac verify error"), std::string::npos) << wrong.err;
    }
}

} // namespace
