#include "ToolFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

TEST(Openssl, PrintsItsVersion)
{
    TempDir dir("openssl-version");
    RunResult r = runStandin("openssl", "version", dir.path(), dir.path());
    EXPECT_EQ(r.out.rfind("OpenSSL 3.", 0), 0u) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exitCode, 0u);
}

TEST(Openssl, ReportsFailureOnStandardErrorWithItsExitCode)
{
    TempDir dir("openssl-fail");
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
    std::string file = GetParam() ? pfx.path : "site.pfx";

    RunResult exported = runStandin(
        "openssl", "pkcs12 -in " + file + " -out " + file + ".crt -nodes -nokeys -passin pass:right", dir.path(),
        dir.path());
    EXPECT_EQ(exported.exitCode, 0u) << exported.err;
    EXPECT_NE(readFile(dir.file("site.pfx.crt")).find("-----BEGIN CERTIFICATE-----"), std::string::npos);

    RunResult fingerprint =
        runStandin("openssl", "x509 -fingerprint -noout -in " + file + ".crt", dir.path(), dir.path());
    std::string expected = "SHA1 Fingerprint=";
    for (size_t i = 0; i < pfx.thumbprint.size(); i += 2)
        expected += (i ? ":" : "") + pfx.thumbprint.substr(i, 2);
    EXPECT_EQ(fingerprint.out, expected + "\n");
    EXPECT_EQ(pfx.thumbprint.size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Paths, OpensslExport, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Windows" : "Relative"; });

} // namespace
