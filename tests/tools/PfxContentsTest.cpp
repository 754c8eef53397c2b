// Which certificate of a PFX the two tools take: the one that goes with its key, wherever its bag
// stands, and none when the PFX holds no key.
#include "ToolDir.h"

#include "standins/StandinText.h"
#include "standins/ToolFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace standintext;
using namespace testsupport;

namespace {

// The line psexe.bat echoes back for an IMAP enable of the given thumbprint, ending in the CRLF
// that cmd's echo writes.
std::string enabled(const std::string& thumbprint)
{
    return "psexe.bat: Enable-ExchangeCertificate -Thumbprint " + thumbprint +
           " -Services IMAP -Force -ErrorAction Stop\r\n";
}

class PfxContents : public testing::Test {
protected:
    // Built once: a chain PFX of root, intermediate and site certificates, and two single PFX
    // files, one without its key.
    static void SetUpTestSuite()
    {
        chainDir_ = new TempDir("pfx-chain");
        chain_ = new ChainPfx(*chainDir_, "s3cret");
        source_ = new TempDir("pfx-keyless");
        site_ = new TestPfx(makePfx(*source_, "site", "localhost", "s3cret"));
        // Passing "-nokeys" gives a PFX that holds the certificate but no key.
        keyless_ = new TestPfx(makePfx(*source_, "keyless", "localhost", "s3cret", "-nokeys"));
    }
    static void TearDownTestSuite()
    {
        delete keyless_;
        delete site_;
        delete source_;
        delete chain_;
        delete chainDir_;
    }

    static TempDir* chainDir_;
    static ChainPfx* chain_;
    static TempDir* source_;
    static TestPfx* site_;
    static TestPfx* keyless_;
};

TempDir* PfxContents::chainDir_ = nullptr;
ChainPfx* PfxContents::chain_ = nullptr;
TempDir* PfxContents::source_ = nullptr;
TestPfx* PfxContents::site_ = nullptr;
TestPfx* PfxContents::keyless_ = nullptr;

TEST_F(PfxContents, BothToolsTakeTheSitesCertificateWhereverItsBagStands)
{
    struct Case {
        const char* name;
        // The same three bags written in another order for each case.
        std::vector<ChainPfx::Part> order;
    } cases[] = {
        {"CA first", {ChainPfx::Root, ChainPfx::Intermediate, ChainPfx::Site}},
        {"between its CAs", {ChainPfx::Intermediate, ChainPfx::Site, ChainPfx::Root}},
        {"first, root before intermediate", {ChainPfx::Site, ChainPfx::Root, ChainPfx::Intermediate}},
    };
    // Expected from both tools in every order.
    const std::string site = chain_->thumbprint(ChainPfx::Site);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // write returns the path of the PFX it wrote, copied below under each tool's expected
        // name.
        const std::string pfx = chain_->write("ordered.pfx", c.order);

        ToolDir bind("pfx-halbind", {"Halbind.exe", "certutil.exe", "openssl.exe", "netsh.exe"});
        bind.copyIn(pfx, "site.pfx");
        RunResult bound = bind.run("Halbind.exe", "0.0.0.0:8443 site.pfx s3cret");
        EXPECT_EQ(bound.out, "CertUtil: " + certutilAdded + "\nHASH:" + site + "\n" + netshNoBinding + "\n" + netshAdded);
        EXPECT_EQ(bound.exitCode, 0u);
        // Both sides are lower-cased because netsh shows the hash in lower case.
        EXPECT_NE(lowerCase(bind.bindings()).find(lowerCase(site)), std::string::npos) << bind.bindings();

        ToolDir mail("pfx-halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
        mail.copyIn(pfx, "mail.pfx");
        RunResult enabledFor = mail.run("Halmail.exe", "IMAP mail.pfx s3cret");
        EXPECT_EQ(enabledFor.out, "CertUtil: " + certutilAdded + "\nThumbprint:" + site + "\nRet:" + enabled(site) + "\n");
        EXPECT_EQ(enabledFor.exitCode, 0u);
    }
}

// Only the certificate that goes with the key is exported: a PFX without a key gives none, so no
// fingerprint, and the endpoint and Exchange keep what they had.
TEST_F(PfxContents, APfxWithoutAKeyChangesNothing)
{
    ToolDir bind("pfx-halbind", {"Halbind.exe", "certutil.exe", "openssl.exe", "netsh.exe"});
    bind.copyIn(site_->path, "site.pfx");
    bind.copyIn(keyless_->path, "keyless.pfx");
    // A good binding first, so the keyless run can be shown to leave it.
    ASSERT_EQ(bind.run("Halbind.exe", "0.0.0.0:8443 site.pfx s3cret").exitCode, 0u);
    const std::string bindings = bind.bindings();
    RunResult bound = bind.run("Halbind.exe", "0.0.0.0:8443 keyless.pfx s3cret");
    // certutil refuses the keyless file as not a PFX; the fingerprint text between head and tail
    // is not pinned.
    EXPECT_TRUE(framedBy(bound.out, "CertUtil: " + certutilNotAPfx + "\nHASH:",
                         "\nERROR Fingerprint! The binding is left unchanged.\n"));
    EXPECT_EQ(bound.exitCode, 1u);
    // The bindings are exactly as the good run left them.
    EXPECT_EQ(bind.bindings(), bindings);

    ToolDir mail("pfx-halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
    mail.copyIn(keyless_->path, "mail.pfx");
    RunResult enabledFor = mail.run("Halmail.exe", "IMAP mail.pfx s3cret");
    EXPECT_TRUE(framedBy(enabledFor.out, "CertUtil: " + certutilNotAPfx + "\nThumbprint:",
                         "\nERROR Fingerprint! Exchange is left unchanged.\n"));
    EXPECT_EQ(enabledFor.exitCode, 1u);
    // psexe.bat never received arguments, so Exchange was asked nothing.
    EXPECT_FALSE(mail.holds("psexe-args.txt"));
}

} // namespace
