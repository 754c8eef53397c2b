#include "ToolDir.h"

#include "standins/StandinText.h"
#include "standins/ToolFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace standintext;
using namespace testsupport;

namespace {

const std::string usage = "ERROR ARGs! Usage: \nHalmail SERVICES pfx_certfile Pfx_pass\n"
                          "SERVICES: <None | IMAP | POP | UM | IIS | SMTP | Federation>\n"
                          "You can specify multiple values separated by commas.";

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
        EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nThumbprint:" + pfx_->thumbprint + "\nRet:psexe.bat: " +
                             words + "\r\n\n")
            << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(r.exitCode, 0u) << c.name;
        EXPECT_EQ(readFile(dir.file("psexe-args.txt")), words + "\r\n") << c.name;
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
        RunResult r = dir.run("Halmail.exe", "IMAP " + withOwnQuotes("x y\\mail.pfx") + " s3cret");
        const std::string words =
            "Enable-ExchangeCertificate -Thumbprint " + pfx_->thumbprint + " -Services IMAP -Force -ErrorAction Stop";
        EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nThumbprint:" + pfx_->thumbprint + "\nRet:psexe.bat: " +
                             words + "\r\n\n");
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_NE(readFile(dir.file("x y\\mail.pfx.crt")).find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    }
}

TEST_F(Halmail, AMissingPsexeGivesERRORCPAndExitCode0)
{
    ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe"});
    dir.copyIn(pfx_->path, "mail.pfx");
    RunResult r = dir.run("Halmail.exe", "IMAP mail.pfx s3cret");
    EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nThumbprint:" + pfx_->thumbprint + "\nRet:ERRORCP\n");
    EXPECT_EQ(r.exitCode, 0u);
}

TEST_F(Halmail, AWrongPasswordAfterAGoodRunDoesNotHandOnTheOldThumbprint)
{
    ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
    dir.copyIn(pfx_->path, "mail.pfx");
    ASSERT_EQ(dir.run("Halmail.exe", "IMAP mail.pfx s3cret").exitCode, 0u);
    ASSERT_TRUE(dir.holds("mail.pfx.crt"));

    RunResult r = dir.run("Halmail.exe", "IMAP mail.pfx wrong");
    const std::string head = "CertUtil: " + certutilWrongPassword + "\nThumbprint:";
    EXPECT_EQ(r.out.rfind(head, 0), 0u) << r.out;
    EXPECT_EQ(r.out.find(pfx_->thumbprint), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nRet:psexe.bat: Enable-ExchangeCertificate -Thumbprint "), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_FALSE(dir.holds("mail.pfx.crt"));
}

// Exchange holds no certificate with the empty thumbprint, so the sequence goes on harmlessly.
TEST_F(Halmail, AnOlderCertificateFileThatCannotBeRemovedGivesTheEmptyThumbprint)
{
    for (const PfxPlace& place : pfxPlaces("mail.pfx")) {
        for (const auto& way : undeletableWays) {
            SCOPED_TRACE(std::string(way.name) + ", " + place.argument);
            ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
            dir.placePfx(pfx_->path, place);
            RunResult r = dir.runBesideUndeletable(place.path + ".crt", way.how, "Halmail.exe",
                                                   "IMAP " + place.argument + " s3cret");
            const std::string words = "Enable-ExchangeCertificate -Thumbprint  -Services IMAP -Force -ErrorAction Stop";
            EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nThumbprint:\nRet:psexe.bat: " + words + "\r\n\n");
            EXPECT_EQ(r.exitCode, 0u);
            EXPECT_EQ(readFile(dir.file(place.path + ".crt")), UndeletableFile::bytes);
        }
    }
}

TEST_F(Halmail, TooFewArgumentsGiveTheUsageOnly)
{
    ToolDir dir("halmail", {"Halmail.exe", "certutil.exe", "openssl.exe", "psexe.bat"});
    dir.copyIn(pfx_->path, "mail.pfx");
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
