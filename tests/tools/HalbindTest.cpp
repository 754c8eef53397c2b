/*
 * Tests Halbind.exe end to end. Each case runs it in a scratch tool directory beside certutil,
 * openssl and netsh, then compares its standard output, its exit code and the netsh bindings left
 * afterwards. A run imports the PFX (the "CertUtil:" line) and prints the fingerprint after
 * "HASH:". It then deletes any binding of the endpoint and adds one. A failing stage prints an
 * "ERROR …!" line naming that stage and exits 1, while too few arguments exit 2. The suite fixture
 * builds two PFX files once and derives the expected appid from the first one's thumbprint.
 */
#include "ToolDir.h"

#include "standins/StandinText.h"
#include "standins/ToolFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace standintext;
using namespace testsupport;

namespace {

// Printed verbatim, followed by netsh's own help, when fewer than three arguments are given (see
// the last test).
const std::string usage = "ERROR ARGs! \nUsage: Halbind ipport[*hostnameport] certfile pass [website]\n"
                          "ipport[*hostnameport] param: please run \"netsh http add sslcert help\" to got help!";

// One PFX for the suite, copied into a fresh tool directory for every case.
class Halbind : public testing::Test {
protected:
    // Runs once before the suite's first test, so every case copies from the same two certificates
    // and sees the same thumbprints until TearDownTestSuite.
    static void SetUpTestSuite()
    {
        source_ = new TempDir("halbind-pfx");
        pfx_ = new TestPfx(makePfx(*source_, "site", "localhost", "s3cret"));
        renewed_ = new TestPfx(makePfx(*source_, "renewed", "localhost", "s3cret"));
        // The appid Halbind must pass is GUID-shaped text taken from the thumbprint: its eight
        // characters from offset 10, three fixed groups, then its first twelve characters; for a
        // 40-character thumbprint both substrings stay in range.
        appid_ = "{" + pfx_->thumbprint.substr(10, 8) + "-4455-6677-8899-" + pfx_->thumbprint.substr(0, 12) + "}";
    }
    static void TearDownTestSuite()
    {
        // Deletes in reverse order of creation, so the directory outlives the PFX records that
        // point into it.
        delete renewed_;
        delete pfx_;
        delete source_;
    }

    // The default program list gives Halbind every helper, and HalbindWithoutOpenssl passes a
    // shorter one; each test's dir_ starts with site.pfx already copied in.
    explicit Halbind(std::initializer_list<const char*> programs = {"Halbind.exe", "certutil.exe", "openssl.exe",
                                                                    "netsh.exe"})
        : dir_("halbind", programs)
    {
        dir_.copyIn(pfx_->path, "site.pfx");
    }

    RunResult halbind(const std::string& arguments) { return dir_.run("Halbind.exe", arguments); }

    // The thumbprint exactly as Halbind prints it after "HASH:", compared to netsh's lower-case
    // form by shownHash.
    static std::string hash() { return pfx_->thumbprint; }
    // As netsh shows it.
    static std::string shownHash() { return lowerCase(hash()); }

    static TempDir* source_;
    static TestPfx* pfx_;
    static TestPfx* renewed_; // another certificate, for a renewal
    // Empty until SetUpTestSuite fills it, so it must not be read from a static initialiser.
    static std::string appid_;
    // Per-test directory; its bindings() reports what netsh holds after the runs.
    ToolDir dir_;
};

TempDir* Halbind::source_ = nullptr;
TestPfx* Halbind::pfx_ = nullptr;
TestPfx* Halbind::renewed_ = nullptr;
std::string Halbind::appid_;

// Tail printed when the add fails and the delete had removed nothing, so the endpoint keeps what
// it had.
const std::string addRefusedUnchanged = "ERROR Add! The binding is left unchanged.\n";

TEST_F(Halbind, BindsTheCertificateToTheEndpoint)
{
    // One case per command line; tail and exitCode default to a clean success.
    struct Case {
        const char* name;
        std::string arguments;
        std::string deleteResult;
        std::string addResult;
        std::string bindings;
        std::string tail = "";       // after the add's result
        unsigned long exitCode = 0;
    };
    // A leading "*" selects hostnameport and adds certstorename=MY (shown as store MY), otherwise
    // ipport with no store ("(null)"). A "*" elsewhere stays in the endpoint, and netsh rejects
    // both commands. An endpoint left empty is still sent, and netshAnswer of the exact command
    // text pins the command Halbind composed. Arguments past the third change nothing.
    const Case cases[] = {
        {"IP endpoint", "0.0.0.0:8443 site.pfx s3cret", netshNoBinding, netshAdded,
         shownBinding(false, "0.0.0.0:8443", hash(), appid_, "(null)")},
        {"host name", "*www.example.test:443 site.pfx s3cret", netshNoBinding, netshAdded,
         shownBinding(true, "www.example.test:443", hash(), appid_, "MY")},
        {"\"*\" not first", "10.0.0.1*:443 site.pfx s3cret", netshParameterIncorrect, netshParameterIncorrect, "",
         addRefusedUnchanged, 1},
        {"\"*\" alone", "* site.pfx s3cret", netshAnswer("http delete sslcert hostnameport="),
         netshAnswer("http add sslcert hostnameport= certhash=" + hash() + " appid=" + appid_ + " certstorename=MY"),
         "", addRefusedUnchanged, 1},
        {"empty endpoint", "\"\" site.pfx s3cret", netshAnswer("http delete sslcert ipport="),
         netshAnswer("http add sslcert ipport= certhash=" + hash() + " appid=" + appid_), "", addRefusedUnchanged, 1},
        {"four arguments", "0.0.0.0:8443 site.pfx s3cret \"Default Web Site\"", netshNoBinding, netshAdded,
         shownBinding(false, "0.0.0.0:8443", hash(), appid_, "(null)")},
        {"five arguments", "0.0.0.0:8443 site.pfx s3cret site ipport=1.2.3.4:5", netshNoBinding, netshAdded,
         shownBinding(false, "0.0.0.0:8443", hash(), appid_, "(null)")},
    };
    for (const auto& c : cases) {
        // A new ToolDir per case rather than dir_, since a case would otherwise find the previous
        // case's binding and its delete result would differ.
        ToolDir dir("halbind", {"Halbind.exe", "certutil.exe", "openssl.exe", "netsh.exe"});
        dir.copyIn(pfx_->path, "site.pfx");
        RunResult r = dir.run("Halbind.exe", c.arguments);
        // Expected layout: import result, fingerprint, delete result, then the add result with any
        // tail, each on its own line.
        EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nHASH:" + hash() + "\n" + c.deleteResult + "\n" +
                             c.addResult + c.tail)
            << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        // An empty c.bindings means the endpoint is left with no binding at all.
        EXPECT_EQ(dir.bindings(), shownBindings(c.bindings)) << c.name;
    }
}

// The delete has run when netsh refuses the renewed certificate (a key the system cannot use):
// Halbind puts back what the show before the delete read, or says what the endpoint is left with.
TEST_F(Halbind, AnAddThatNetshRefusesPutsTheEarlierBindingBack)
{
    // The two endpoint forms, with the host-name form written with a leading "*" where it is
    // passed.
    const std::string ip = "0.0.0.0:8443", host = "www.example.test:443";
    const std::string restored = "ERROR Add! The earlier binding is restored.\n";
    const std::string noBinding = "ERROR Add! The endpoint has no binding.\n";
    struct Case {
        const char* name;
        std::string endpoint;
        bool boundBefore;             // site.pfx bound to the endpoint by Halbind first
        std::vector<std::string> netsh; // then these commands
        // When true the earlier certificate's key is made unusable as well, so the restoring add
        // is refused too.
        bool earlierKeyUnusable;
        std::string deleteResult;
        std::string tail;
        std::string bindings;
    };
    // The restore recreates the binding read before the delete, including the store name MY added
    // by the extra commands. After the appid is rewritten to "{x}" Halbind reports noBinding
    // instead. In "nothing to delete" the endpoint was never bound, so the delete finds none and
    // the tail is addRefusedUnchanged.
    const Case cases[] = {
        {"IP form", ip, true, {}, false, netshDeleted, restored, shownBinding(false, ip, hash(), appid_, "(null)")},
        {"host-name form", "*" + host, true, {}, false, netshDeleted, restored,
         shownBinding(true, host, hash(), appid_, "MY")},
        {"IP form with a store name", ip, true,
         {"http delete sslcert ipport=" + ip,
          "http add sslcert ipport=" + ip + " certhash=" + hash() + " appid=" + appid_ + " certstorename=MY"},
         false, netshDeleted, restored, shownBinding(false, ip, hash(), appid_, "MY")},
        {"the restore refused too", ip, true, {}, true, netshDeleted, noBinding + netshNotInStore, ""},
        {"no earlier binding read", ip, true,
         {"http delete sslcert ipport=" + ip, "http add sslcert ipport=" + ip + " certhash=" + hash() + " appid={x}"},
         false, netshDeleted, noBinding, ""},
        {"nothing to delete", ip, false, {}, false, netshNoBinding, addRefusedUnchanged, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolDir dir("halbind", {"Halbind.exe", "certutil.exe", "openssl.exe", "netsh.exe"});
        dir.copyIn(pfx_->path, "site.pfx");
        dir.copyIn(renewed_->path, "renewed.pfx");
        if (c.boundBefore) {
            // ASSERT ends the test at a failed setup rather than comparing the output of a run
            // that started from the wrong state.
            ASSERT_EQ(dir.run("Halbind.exe", c.endpoint + " site.pfx s3cret").exitCode, 0u);
        }
        for (const auto& command : c.netsh)
            ASSERT_EQ(dir.netsh(command).exitCode, 0u) << command;
        // The renewed key is always made unusable, so netsh always refuses the renewed add.
        dir.makeKeysUnusable(c.earlierKeyUnusable ? std::vector<std::string>{renewed_->thumbprint, hash()}
                                                  : std::vector<std::string>{renewed_->thumbprint});

        RunResult r = dir.run("Halbind.exe", c.endpoint + " renewed.pfx s3cret");
        // The refused add prints netshNotInStore before the tail; in "the restore refused too" it
        // appears a second time, after noBinding.
        EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nHASH:" + renewed_->thumbprint + "\n" + c.deleteResult +
                             "\n" + netshNotInStore + c.tail);
        // Every case exits 1, even when the earlier binding is put back.
        EXPECT_EQ(r.exitCode, 1u);
        EXPECT_EQ(dir.bindings(), shownBindings(c.bindings));
    }
}

TEST_F(Halbind, ARenewedRunReplacesTheBindingAndLeavesTheCertificateFile)
{
    ASSERT_EQ(halbind("*www.example.test:443 site.pfx s3cret").exitCode, 0u);
    // The host name differs from the first run's only in case.
    RunResult again = halbind("*WWW.example.test:443 site.pfx s3cret");
    // certutil finds the certificate already in the store, the delete removes the first run's
    // binding despite the case difference, and the add succeeds.
    EXPECT_EQ(again.out,
              "CertUtil: " + certutilAlreadyInStore + "\nHASH:" + hash() + "\n" + netshDeleted + "\n" + netshAdded);
    // The binding is now shown with the second run's spelling of the host name.
    EXPECT_EQ(dir_.bindings(), shownBindings(shownBinding(true, "WWW.example.test:443", hash(), appid_, "MY")));

    // site.pfx.crt stays beside the PFX after a good run and holds the certificate in PEM form
    // with no private key.
    std::string crt = readFile(dir_.file("site.pfx.crt"));
    EXPECT_NE(crt.find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    EXPECT_EQ(crt.find("PRIVATE KEY"), std::string::npos);
}

// openssl takes the argument's own quotes away: the older file it would read is "x y\site.pfx.crt",
// not the argument's text with ".crt".
TEST_F(Halbind, AQuotedPfxPathThatHoldsABlankIsRenewedAndBound)
{
    struct Case {
        const char* name;
        bool absolute;
        bool olderFile;
    };
    const Case cases[] = {
        {"relative, an older certificate file", false, true},
        {"absolute, an older certificate file", true, true},
        {"relative, no older certificate file", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolDir dir("halbind", {"Halbind.exe", "certutil.exe", "openssl.exe", "netsh.exe"});
        dir.makeDirectory("x y");
        dir.copyIn(pfx_->path, "x y\\site.pfx");
        if (c.olderFile)
            writeFile(dir.file("x y\\site.pfx.crt"), "left by an earlier run");
        // Both forms put the blank in a directory name; the absolute one comes from dir.file.
        const std::string pfx = c.absolute ? dir.file("x y\\site.pfx") : "x y\\site.pfx";
        // withOwnQuotes gives the path quotes that remain part of the argument text Halbind
        // receives.
        RunResult r = dir.run("Halbind.exe", "0.0.0.0:8443 " + withOwnQuotes(pfx) + " s3cret");
        // No earlier binding exists, so the delete reports none and the add succeeds.
        EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nHASH:" + hash() + "\n" + netshNoBinding + "\n" + netshAdded);
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_EQ(dir.bindings(), shownBindings(shownBinding(false, "0.0.0.0:8443", hash(), appid_, "(null)")));

        // Whether or not an older file was there, it now holds the freshly exported certificate.
        std::string crt = readFile(dir.file("x y\\site.pfx.crt"));
        EXPECT_NE(crt.find("-----BEGIN CERTIFICATE-----"), std::string::npos) << crt;
        EXPECT_EQ(crt.find("PRIVATE KEY"), std::string::npos);
    }
}

// Tail for runs whose fingerprint step fails; the binding is not touched.
const std::string unchanged = "ERROR Fingerprint! The binding is left unchanged.\n";

// Without its own quotes the path splits at the blank: the children read other names, and the file
// of its first word is not ours to delete.
TEST_F(Halbind, AnUnquotedPfxPathThatHoldsABlankRemovesNoFileOfItsFirstWord)
{
    dir_.makeDirectory("x y");
    dir_.copyIn(pfx_->path, "x y\\site.pfx");
    // A file named after the path's first word, which must survive the run.
    writeFile(dir_.file("x"), "not ours");
    // Only the command-line quotes surround the path here.
    RunResult r = halbind("0.0.0.0:8443 \"x y\\site.pfx\" s3cret");
    // The fingerprint between head and tail is whatever Halbind derived from the split names, so
    // only the frame is checked.
    const std::string head = "CertUtil: " + certutilBadArguments + "\nHASH:";
    const std::string tail = "\n" + unchanged;
    // rfind from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(r.out.rfind(head, 0), 0u) << r.out;
    // Guards the substr below: a shorter output would make size() - tail.size() wrap around.
    ASSERT_GE(r.out.size(), head.size() + tail.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    EXPECT_EQ(r.exitCode, 1u);
    EXPECT_EQ(readFile(dir_.file("x")), "not ours");
    EXPECT_EQ(dir_.bindings(), shownBindings());
}

// A wrong password, with or without a binding and a certificate file from an earlier good run:
// the fingerprint is what is left of openssl's error text, and the binding stays as it was.
TEST_F(Halbind, AWrongPasswordLeavesTheBindingAsItWas)
{
    // Runs once with a fresh directory and once after a good run left a binding and a
    // site.pfx.crt.
    for (bool boundBefore : {false, true}) {
        SCOPED_TRACE(boundBefore ? "after a good run" : "no earlier run");
        ToolDir dir("halbind", {"Halbind.exe", "certutil.exe", "openssl.exe", "netsh.exe"});
        dir.copyIn(pfx_->path, "site.pfx");
        if (boundBefore) {
            ASSERT_EQ(dir.run("Halbind.exe", "0.0.0.0:8443 site.pfx s3cret").exitCode, 0u);
        }
        // Snapshot taken after the optional good run, to compare with the state after the failing
        // one.
        const std::string bindings = dir.bindings();

        RunResult r = dir.run("Halbind.exe", "0.0.0.0:8443 site.pfx wrong");
        const std::string head = "CertUtil: " + certutilWrongPassword + "\nHASH:";
        const std::string tail = "\n" + unchanged;
        EXPECT_EQ(r.out.rfind(head, 0), 0u) << r.out;
        // The extra 1 requires at least one character between head and tail, since the leftover of
        // openssl's error text is not empty.
        ASSERT_GE(r.out.size(), head.size() + tail.size() + 1) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
        // The good run's thumbprint must not reappear, which shows the older site.pfx.crt was not
        // read again.
        EXPECT_EQ(r.out.find(hash()), std::string::npos) << r.out;
        // Text that a netsh binding listing would carry must be absent from the output.
        EXPECT_EQ(r.out.find("SSL Certificate"), std::string::npos) << r.out;
        EXPECT_EQ(r.exitCode, 1u);
        EXPECT_EQ(dir.bindings(), bindings);
        // The lower-case hash is in the bindings exactly when the good run happened.
        EXPECT_EQ(dir.bindings().find(shownHash()) != std::string::npos, boundBefore);
        // The certificate file is removed even when a good run had left one.
        EXPECT_FALSE(dir.holds("site.pfx.crt"));
    }
}

// The renewal fails before the binding is touched: the endpoint keeps the certificate it had.
TEST_F(Halbind, AnImportThatCertutilRefusesLeavesTheBindingAsItWas)
{
    ASSERT_EQ(halbind("0.0.0.0:8443 site.pfx s3cret").exitCode, 0u);
    const std::string bindings = dir_.bindings();
    // A renewed certificate made for this test alone, in the suite's source directory.
    TestPfx renewed = makePfx(*source_, "renewed", "localhost", "s3cret");
    dir_.copyIn(renewed.path, "renewed.pfx");
    // From here certutil in this directory refuses the next import.
    dir_.refuseAesImports();

    RunResult r = halbind("0.0.0.0:8443 renewed.pfx s3cret");
    // certutil's refusal reads as the wrong-password message, yet the fingerprint is still printed
    // before the Import error, and no netsh result follows.
    EXPECT_EQ(r.out, "CertUtil: " + certutilWrongPassword + "\nHASH:" + renewed.thumbprint +
                         "\nERROR Import! The binding is left unchanged.\n");
    EXPECT_EQ(r.exitCode, 1u);
    EXPECT_EQ(dir_.bindings(), bindings);
}

// An older certificate file that stays would hand on the certificate it holds; openssl could not
// write over it either (this machine's openssl, a Linux program run as root, can: so what the
// file holds afterwards shows whether openssl ran).
TEST_F(Halbind, AnOlderCertificateFileThatCannotBeRemovedStopsTheRun)
{
    // Every PFX location combined with every way of keeping the older certificate file from being
    // deleted.
    for (const PfxPlace& place : pfxPlaces("site.pfx")) {
        for (const auto& way : undeletableWays) {
            SCOPED_TRACE(std::string(way.name) + ", " + place.argument);
            ToolDir dir("halbind", {"Halbind.exe", "certutil.exe", "openssl.exe", "netsh.exe"});
            dir.placePfx(pfx_->path, place);
            // Runs Halbind while place.path + ".crt" is held undeletable in the way way.how
            // describes.
            RunResult r = dir.runBesideUndeletable(place.path + ".crt", way.how, "Halbind.exe",
                                                   "0.0.0.0:8443 " + place.argument + " s3cret");
            // The fingerprint is empty and no netsh result follows.
            EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nHASH:\n" + unchanged);
            EXPECT_EQ(r.exitCode, 1u);
            EXPECT_EQ(readFile(dir.file(place.path + ".crt")), UndeletableFile::bytes);
            EXPECT_EQ(dir.bindings(), shownBindings());
        }
    }
}

// Same fixture, with no openssl.exe in the tool directory.
class HalbindWithoutOpenssl : public Halbind {
protected:
    HalbindWithoutOpenssl() : Halbind({"Halbind.exe", "certutil.exe", "netsh.exe"}) {}
};

TEST_F(HalbindWithoutOpenssl, TheFingerprintIsERRORCPAndNoNetshCommandRuns)
{
    // An older file, to show it is removed even though no new one can be written.
    writeFile(dir_.file("site.pfx.crt"), "left by an earlier run");
    RunResult r = halbind("0.0.0.0:8443 site.pfx s3cret");
    // The literal ERRORCP stands as the fingerprint when openssl is missing.
    EXPECT_EQ(r.out, "CertUtil: " + certutilAdded + "\nHASH:ERRORCP\n" + unchanged);
    EXPECT_EQ(r.exitCode, 1u);
    EXPECT_FALSE(dir_.holds("site.pfx.crt"));
    EXPECT_EQ(dir_.bindings(), shownBindings());
}

TEST_F(Halbind, TooFewArgumentsGiveTheUsageAndNetshHelp)
{
    // The usage text, a blank line, the netsh command Halbind echoes, then netsh's answer to it.
    const std::string expected = usage + "\n\nnetsh http add sslcert help\n" + netshAnswer("http add sslcert help");
    // Zero, one and two arguments, with the same output and exit code 2 for each.
    for (const char* arguments : {"", "0.0.0.0:8443", "0.0.0.0:8443 site.pfx"}) {
        RunResult r = halbind(arguments);
        EXPECT_EQ(r.out, expected) << arguments;
        EXPECT_EQ(r.exitCode, 2u) << arguments;
    }
    // certutil imported nothing, no certificate file was written and no binding was made.
    EXPECT_FALSE(dir_.storeTouched());
    EXPECT_FALSE(dir_.holds("site.pfx.crt"));
    EXPECT_EQ(dir_.bindings(), shownBindings());
}

} // namespace
