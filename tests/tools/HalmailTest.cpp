/*
 * Tests Halmail.exe, which imports a PFX with certutil, reads its thumbprint with openssl and
 * hands an Enable-ExchangeCertificate command to psexe.bat, which records its arguments in
 * psexe-args.txt. The output has a "CertUtil:" line, a "Thumbprint:" line and "Ret:" followed by
 * psexe.bat's output. It exits 0 only when psexe.bat ran and ended with 0. A failed import or
 * fingerprint prints an "ERROR …! Exchange is left unchanged." line and exits 1 with
 * psexe-args.txt left unwritten, and too few arguments give the usage with exit 2.
 */
#include "ToolDir.h"

#include "standins/StandinText.h"
#include "standins/ToolFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace standintext;
using namespace testsupport;

namespace {

// Printed verbatim, with no netsh-style help after it, when fewer than three arguments are given.
const std::string usage = "ERROR ARGs! Usage: \nHalmail SERVICES pfx_certfile Pfx_pass\n"
                          "SERVICES: <None | IMAP | POP | UM | IIS | SMTP | Federation>\n"
                          "You can specify multiple values separated by commas.";

// Holds only the shared PFX; each test makes its own ToolDir.
class Halmail : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        source_ = new TempDir("halmail-pfx");
        pfx_ = new TestPfx(makePfx(*source_, "mail", "localhost", "s3cret"));
    }
    static void TearDownTestSuite()
    {
        delete pfx_;
        delete source_;
    }

    static TempDir* source_;
    static TestPfx* pfx_;
};

TempDir* Halmail::source_ = nullptr;
TestPfx* Halmail::pfx_ = nullptr;

TEST_F(Halmail, EnablesTheCertificateThroughPsexe)
{
    struct Case {
        const char* name;
        std::string arguments;
        // The -Services value expected: a leading "*" is dropped, a "*" elsewhere kept, a comma
        // list passed whole, and a fourth argument ignored.
        std::string services;
    } cases[] = {
        {"one service", "IMAP mail.pfx s3cret", "IMAP"},
        {"leading \"*\"", "*SMTP mail.pfx s3cret", "SMTP"},
        {"comma list", "IMAP,POP,SMTP mail.pfx s3cret", "IMAP,POP,SMTP"},
        {"\"*\" not first", "IIS* mail.pfx s3cret", "IIS*"},
        {"four arguments", "IMAP mail.pfx s3cret extra", "IMAP"},
    };
    for (const auto& c : cases) {
        ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
        dir.copyIn(pfx_->path, "mail.pfx");
        RunResult r = dir.run("Halmail.exe", c.arguments);
        const std::string words = "Enable-ExchangeCertificate -Thumbprint " + pfx_->thumbprint + " -Services " +
                                  c.services + " -Force -ErrorAction Stop";
        // "Ret:" carries psexe.bat's echoed line with its CRLF, then Halmail's own newline.
        EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nThumbprint:" + pfx_->thumbprint + "\nRet:psexe.bat: " +
                             words + "\r\n\n")
            << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(r.exitCode, 0u) << c.name;
        // psexe-args.txt holds exactly the command words psexe.bat received.
        EXPECT_EQ(readFile(dir.file("psexe-args.txt")), words + "\r\n") << c.name;
        // After a good run the exported certificate file is left beside the PFX.
        EXPECT_TRUE(dir.holds("mail.pfx.crt")) << c.name;
    }
}

// openssl takes the argument's own quotes away: the older file it would read is "x y\mail.pfx.crt",
// not the argument's text with ".crt".
TEST_F(Halmail, AQuotedPfxPathThatHoldsABlankGivesItsThumbprint)
{
    for (bool olderFile : {true, false}) {
        SCOPED_TRACE(olderFile ? "an older certificate file" : "no older certificate file");
        ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
        dir.makeDirectory("x y");
        dir.copyIn(pfx_->path, "x y\\mail.pfx");
        if (olderFile)
            writeFile(dir.file("x y\\mail.pfx.crt"), "left by an earlier run");
        // The path reaches Halmail wrapped in quotes of its own.
        RunResult r = dir.run("Halmail.exe", "IMAP " + withOwnQuotes("x y\\mail.pfx") + " s3cret");
        const std::string words =
            "Enable-ExchangeCertificate -Thumbprint " + pfx_->thumbprint + " -Services IMAP -Force -ErrorAction Stop";
        EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nThumbprint:" + pfx_->thumbprint + "\nRet:psexe.bat: " +
                             words + "\r\n\n");
        EXPECT_EQ(r.exitCode, 0u);
        // The older file, if any, has been replaced by the exported certificate.
        EXPECT_NE(readFile(dir.file("x y\\mail.pfx.crt")).find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    }
}

// Exchange learns a thumbprint only after both checks: otherwise psexe.bat, a batch file whose
// arguments cmd parses, would get openssl's error text, a PFX path among it.
TEST_F(Halmail, RefusesACertificateThatFailsEitherCheck)
{
    // Refusal line after a failed fingerprint, printed in place of any "Ret:" line.
    const std::string badFingerprint = "\nERROR Fingerprint! Exchange is left unchanged.\n";
    struct Case {
        const char* name;
        bool withOpenssl;
        bool refuseAes;
        std::string directory;
        const char* password;
        std::string certutil;
        std::string thumbprint; // empty: openssl's error text
        std::string refusal;
    };
    // Wrong passwords leave openssl's error text as the thumbprint, also when the PFX path holds
    // "&", which cmd would treat as a command separator. No openssl gives ERRORCP. A refused
    // import still shows the real thumbprint but ends with the Import error.
    const Case cases[] = {
        {"wrong password", true, false, "", "wrong", certutilWrongPassword, "", badFingerprint},
        {"wrong password, a path that holds \"&\"", true, false, "x&echo,INJECTED\\", "wrong",
         certutilWrongPassword, "", badFingerprint},
        {"no openssl", false, false, "", "s3cret", certutilAdded, "ERRORCP", badFingerprint},
        {"an import that certutil refuses", true, true, "", "s3cret", certutilWrongPassword, pfx_->thumbprint,
         "\nERROR Import! Exchange is left unchanged.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // openssl.exe is left out of the program list and copied in only for the cases that want
        // it.
        ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "psexe.bat"});
        if (c.withOpenssl)
            dir.copyIn(programDirectory() + "openssl.exe", "openssl.exe");
        if (c.refuseAes)
            dir.refuseAesImports();
        // The argument is quoted only when a directory is given; the plain name needs no quotes.
        const PfxPlace place{c.directory, c.directory + "mail.pfx",
                             c.directory.empty() ? "mail.pfx" : withOwnQuotes(c.directory + "mail.pfx")};
        dir.placePfx(pfx_->path, place);
        RunResult r = dir.run("Halmail.exe", "IMAP " + place.argument + " " + c.password);
        const std::string head = "CertUtil: " + c.certutil + "\nThumbprint:" + c.thumbprint;
        // With openssl's error text in the middle, only the text around it is checked.
        if (c.thumbprint.empty())
            EXPECT_TRUE(framedBy(r.out, head, c.refusal));
        else
            EXPECT_EQ(r.out, head + c.refusal);
        EXPECT_EQ(r.exitCode, 1u);
        // psexe.bat never received arguments, whatever the cause of the refusal.
        EXPECT_FALSE(dir.holds("psexe-args.txt"));
    }
}

TEST_F(Halmail, ExitsWith0OnlyWhenPsexeRanAndEndedWith0)
{
    const std::string words =
        "Enable-ExchangeCertificate -Thumbprint " + pfx_->thumbprint + " -Services IMAP -Force -ErrorAction Stop";
    // result is what follows "Ret:"; with no psexe.bat it is the literal ERRORCP.
    struct Case {
        const char* name;
        bool present;
        const char* psexe; // null: the tests' own
        std::string result;
        unsigned long exitCode;
    } cases[] = {
        {"psexe.bat ends with 0", true, nullptr, "psexe.bat: " + words + "\r\n", 0},
        {"psexe.bat ends with 3", true, "@echo off\r\necho refused\r\nexit /b 3\r\n", "refused\r\n", 1},
        {"no psexe.bat", false, nullptr, "ERRORCP", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No psexe.bat in the program list; each case supplies its own, the tests' own, or none.
        ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe"});
        dir.copyIn(pfx_->path, "mail.pfx");
        // A script written here replaces the tests' own; it echoes a line and ends with 3, which
        // Halmail turns into exit 1.
        if (c.psexe)
            writeFile(dir.file("psexe.bat"), c.psexe);
        else if (c.present)
            dir.copyIn(programDirectory() + "psexe.bat", "psexe.bat");
        RunResult r = dir.run("Halmail.exe", "IMAP mail.pfx s3cret");
        EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nThumbprint:" + pfx_->thumbprint + "\nRet:" + c.result + "\n");
        EXPECT_EQ(r.exitCode, c.exitCode);
    }
}

TEST_F(Halmail, AWrongPasswordAfterAGoodRunDoesNotHandOnTheOldThumbprint)
{
    ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
    dir.copyIn(pfx_->path, "mail.pfx");
    ASSERT_EQ(dir.run("Halmail.exe", "IMAP mail.pfx s3cret").exitCode, 0u);
    ASSERT_TRUE(dir.holds("mail.pfx.crt"));
    // The arguments the good run handed on, kept to show the failing run adds no other.
    const std::string enabledOnce = readFile(dir.file("psexe-args.txt"));

    RunResult r = dir.run("Halmail.exe", "IMAP mail.pfx wrong");
    EXPECT_TRUE(framedBy(r.out, "CertUtil: " + certutilWrongPassword + "\nThumbprint:",
                         "\nERROR Fingerprint! Exchange is left unchanged.\n"));
    // The good run's thumbprint must not come back from the older certificate file.
    EXPECT_EQ(r.out.find(pfx_->thumbprint), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, 1u);
    // The failing run removes the certificate file the good run left.
    EXPECT_FALSE(dir.holds("mail.pfx.crt"));
    EXPECT_EQ(readFile(dir.file("psexe-args.txt")), enabledOnce);
}

TEST_F(Halmail, AnOlderCertificateFileThatCannotBeRemovedStopsTheRun)
{
    for (const PfxPlace& place : pfxPlaces("mail.pfx")) {
        for (const auto& way : undeletableWays) {
            SCOPED_TRACE(std::string(way.name) + ", " + place.argument);
            ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
            dir.placePfx(pfx_->path, place);
            // Runs Halmail while place.path + ".crt" is held undeletable in the way way.how
            // describes.
            RunResult r = dir.runBesideUndeletable(place.path + ".crt", way.how, "Halmail.exe",
                                                   "IMAP " + place.argument + " s3cret");
            // The thumbprint is empty and the refusal follows at once.
            EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nThumbprint:\nERROR Fingerprint! Exchange is left unchanged.\n");
            EXPECT_EQ(r.exitCode, 1u);
            EXPECT_EQ(readFile(dir.file(place.path + ".crt")), UndeletableFile::bytes);
            EXPECT_FALSE(dir.holds("psexe-args.txt"));
        }
    }
}

TEST_F(Halmail, TooFewArgumentsGiveTheUsageOnly)
{
    ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
    dir.copyIn(pfx_->path, "mail.pfx");
    // Zero, one and two arguments give the usage alone and exit 2.
    for (const char* arguments : {"", "IMAP", "IMAP mail.pfx"}) {
        RunResult r = dir.run("Halmail.exe", arguments);
        EXPECT_EQ(r.out, usage) << arguments;
        EXPECT_EQ(r.exitCode, 2u) << arguments;
    }
    EXPECT_FALSE(dir.storeTouched());
    EXPECT_FALSE(dir.holds("mail.pfx.crt"));
    EXPECT_FALSE(dir.holds("psexe-args.txt"));
}

} // namespace
