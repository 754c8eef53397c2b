/*
 * Drives netsh through runStandin with scripted "http add/delete/show sslcert" commands and
 * compares stdout, stderr and exit code with the texts in StandinText.h. The Netsh fixture makes
 * one PFX for the whole suite. Before every test it imports that PFX with certutil into a fresh
 * state directory, so each test starts with the certificate in the store and no bindings. Tests
 * list Steps and hand them to runSteps in order, each step seeing the bindings the earlier ones
 * left; "@" in a step becomes the certificate's thumbprint.
 */
#include "StandinText.h"
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

using namespace standintext;
using namespace testsupport;

namespace {

// Printed before the usage text when a command's parameters cannot be parsed; NetshSyntax expects
// the two together as a prefix of the output.
const std::string syntax = "\r\nThe syntax supplied for this command is not valid. Check help for the correct syntax.\r\n";
const std::string addUsage = "\r\nUsage: add sslcert hostnameport=<name:port> | ipport=<ipaddr:port> | ccs=<port>\r\n"
                             "        appid=<GUID>\r\n"
                             "        [certhash=<string>]\r\n"
                             "        [certstorename=<string>]\r\n"
                             "        [verifyclientcertrevocation=enable|disable]\r\n";
const std::string deleteUsage = "\r\nUsage: delete sslcert hostnameport=<name:port> | ipport=<ipaddr:port> | ccs=<port>\r\n";

// A certificate imported through the certutil stand-in, so netsh finds it in the store.
class Netsh : public testing::Test {
protected:
    // Making the PFX runs openssl three times, so it happens once per suite. The objects live on
    // the heap until TearDownTestSuite, which deletes the PFX before the directory holding its
    // files.
    static void SetUpTestSuite()
    {
        files_ = new TempDir("netsh");
        pfx_ = new TestPfx(makePfx(*files_, "site", "localhost", "pw"));
    }
    static void TearDownTestSuite()
    {
        delete pfx_;
        delete files_;
    }
    void SetUp() override
    {
        // Runs in files_, where site.pfx lies, against this test's own state_, so each test begins
        // with the certificate imported and no bindings from another test.
        RunResult imported = runStandin("certutil", "-p pw -f -importPFX site.pfx", files_->path(), state_.path());
        ASSERT_EQ(imported.exitCode, 0u) << imported.out;
    }

    // Works on a copy taken by value. Each search restarts from the start, which ends because the
    // hex thumbprint holds no '@'.
    RunResult netsh(std::string arguments)
    {
        for (size_t at; (at = arguments.find('@')) != std::string::npos;)
            arguments.replace(at, 1, pfx_->thumbprint);
        return runStandin("netsh", arguments, files_->path(), state_.path());
    }

    static TempDir* files_;
    static TestPfx* pfx_;
    // Built anew with each test object, so bindings stored by netsh do not carry over between
    // tests.
    TempDir state_{"netsh-state"};
};

TempDir* Netsh::files_ = nullptr;
TestPfx* Netsh::pfx_ = nullptr;

struct Step {
    std::string arguments; // "@" stands for the imported certificate's thumbprint
    std::string out;
    // 0 for each success in these tests and 1 for each refusal.
    unsigned long exitCode;
};

// Runs the steps in order through the given callable, naming the step's arguments in every failed
// check. stderr must stay empty because netsh prints even its failures on stdout.
void runSteps(const std::vector<Step>& steps, const std::function<RunResult(const std::string&)>& netsh)
{
    for (const auto& step : steps) {
        RunResult r = netsh(step.arguments);
        EXPECT_EQ(r.out, step.out) << step.arguments;
        EXPECT_EQ(r.err, "") << step.arguments;
        EXPECT_EQ(r.exitCode, step.exitCode) << step.arguments;
    }
}

TEST_F(Netsh, KeepsBindingsByIpAndHostName)
{
    // Builds a GUID-shaped appid from parts of the thumbprint; a thumbprint beginning
    // 0123456789ABCDEF01 gives {ABCDEF01-4455-6677-8899-0123456789AB}.
    const std::string appid = "{" + pfx_->thumbprint.substr(10, 8) + "-4455-6677-8899-" + pfx_->thumbprint.substr(0, 12) + "}";
    // An ipport and a hostnameport with the same text are separate bindings, and hostnames compare
    // without regard to case while the stored name keeps its first spelling. Upper-case commands
    // and a lower-case certhash are accepted, and appid need not be a GUID. show lists bindings in
    // the order they were added, with (null) for a missing certstorename.
    runSteps(
        {
            {"http delete sslcert ipport=0.0.0.0:443", netshNoBinding, 1},
            {"http add sslcert ipport=0.0.0.0:443 certhash=@ appid=" + appid, netshAdded, 0},
            {"http add sslcert ipport=0.0.0.0:443 certhash=@ appid=" + appid, netshAlreadyBound, 1},
            {"http delete sslcert hostnameport=www.example.test:443", netshNoBinding, 1},
            {"http add sslcert hostnameport=www.example.test:443 certhash=@ appid=" + appid + " certstorename=MY",
             netshAdded, 0},
            {"http add sslcert hostnameport=WWW.Example.TEST:443 certhash=@ appid={x} certstorename=MY",
             netshAlreadyBound, 1},
            {"http add sslcert hostnameport=0.0.0.0:443 certhash=" + lowerCase(pfx_->thumbprint) + " appid={x}",
             netshAdded, 0},
            {"HTTP ADD SSLCERT IPPORT=10.0.0.1:8443 CERTHASH=@ APPID={x}", netshAdded, 0},
            {"http show sslcert",
             shownBindings(shownBinding(false, "0.0.0.0:443", pfx_->thumbprint, appid, "(null)") +
                           shownBinding(true, "www.example.test:443", pfx_->thumbprint, appid, "MY") +
                           shownBinding(true, "0.0.0.0:443", lowerCase(pfx_->thumbprint), "{x}", "(null)") +
                           shownBinding(false, "10.0.0.1:8443", pfx_->thumbprint, "{x}", "(null)")),
             0},
            {"http delete sslcert ipport=0.0.0.0:443", netshDeleted, 0},
            {"http delete sslcert ipport=0.0.0.0:443", netshNoBinding, 1},
            {"http delete sslcert hostnameport=www.example.test:443", netshDeleted, 0},
            {"http show sslcert hostnameport=0.0.0.0:443",
             shownBindings(shownBinding(true, "0.0.0.0:443", lowerCase(pfx_->thumbprint), "{x}", "(null)")), 0},
        },
        [this](const std::string& a) { return netsh(a); });
}

TEST_F(Netsh, RefusesACertificateHashNotInTheStore)
{
    // A well-formed hash that was never imported, an empty one, a non-hex one and none at all all
    // give the not-in-store error; the closing show proves nothing was bound.
    runSteps(
        {
            {"http add sslcert ipport=0.0.0.0:443 certhash=0123456789ABCDEF0123456789ABCDEF01234567 "
             "appid={ABCDEF01-4455-6677-8899-0123456789AB}",
             netshNotInStore, 1},
            {"http add sslcert ipport=0.0.0.0:443 certhash= appid={-4455-6677-8899-}", netshNotInStore, 1},
            {"http add sslcert ipport=0.0.0.0:443 certhash=ERRORCP appid={-4455-6677-8899-ERRORCP}",
             netshNotInStore, 1},
            {"http add sslcert ipport=0.0.0.0:443 appid={x}", netshNotInStore, 1},
            {"http show sslcert", shownBindings(), 0},
        },
        [this](const std::string& a) { return netsh(a); });
}

TEST_F(Netsh, ShowsOneEndpointOrSaysItHasNoBinding)
{
    const std::string appid = "{ABCDEF01-4455-6677-8899-0123456789AB}";
    runSteps(
        {
            {"http show sslcert ipport=0.0.0.0:443", netshShowNoBinding, 1},
            {"http add sslcert ipport=0.0.0.0:443 certhash=@ appid=" + appid, netshAdded, 0},
            {"http add sslcert hostnameport=www.example.test:443 certhash=@ appid=" + appid + " certstorename=MY",
             netshAdded, 0},
            {"http show sslcert ipport=0.0.0.0:443",
             shownBindings(shownBinding(false, "0.0.0.0:443", pfx_->thumbprint, appid, "(null)")), 0},
            {"http show sslcert hostnameport=WWW.example.test:443",
             shownBindings(shownBinding(true, "www.example.test:443", pfx_->thumbprint, appid, "MY")), 0},
            {"http show sslcert ipport=0.0.0.0:444", netshShowNoBinding, 1},
            {"http show sslcert hostnameport=0.0.0.0:443", netshShowNoBinding, 1},
        },
        [this](const std::string& a) { return netsh(a); });
}

TEST_F(Netsh, RefusesToBindACertificateWhoseKeyIsUnusable)
{
    // Naming the thumbprint, in lower case, in the state directory's unusable-keys.txt makes the
    // add fail with the same text as a hash missing from the store.
    writeFile(state_.file("unusable-keys.txt"), lowerCase(pfx_->thumbprint) + "\n");
    runSteps(
        {
            {"http add sslcert ipport=0.0.0.0:443 certhash=@ appid={x}", netshNotInStore, 1},
            {"http show sslcert", shownBindings(), 0},
        },
        [this](const std::string& a) { return netsh(a); });
}

// The endpoint's form is checked before anything is looked up, for every command.
TEST_F(Netsh, RefusesAnEndpointThatIsNotAnAddressOrNameWithAPort)
{
    // Refused for a missing or out-of-range port, a port with a stray character, an IPv4 address
    // with three parts or a stray character, a hostname given as ipport, an unbracketed IPv6
    // address, and a hostname that is empty or lacks a valid port.
    const char* const refused[] = {
        "ipport=nonsense",          "ipport=0.0.0.0",       "ipport=0.0.0.0:99999",
        "ipport=0.0.0.0:0",         "ipport=0.0.0.0:",      "ipport=0.0.0.0:44x",
        "ipport=1.2.3:443",         "ipport=10.0.0.1*:443", "ipport=www.example.test:443",
        "ipport=::1:443",           "hostnameport=:443",    "hostnameport=www.example.test",
        "hostnameport=www.example.test:65536",
    };
    // The port bounds 1 and 65535 pass, and IPv6 addresses pass only in brackets.
    const char* const accepted[] = {
        "ipport=0.0.0.0:1", "ipport=10.0.0.1:65535",  "ipport=[::]:443", "ipport=[::1]:8443",
        "hostnameport=www.example.test:443", "hostnameport=localhost:1",
    };
    // Hostname adds carry certstorename=MY as in the other tests, while IP adds go without it.
    auto add = [](const std::string& endpoint) {
        return "http add sslcert " + endpoint + " certhash=@ appid={x}" +
               (endpoint.rfind("hostnameport=", 0) == 0 ? " certstorename=MY" : "");
    };
    auto netshHere = [this](const std::string& a) { return netsh(a); };
    // For each refused endpoint, add, delete and show all give the parameter error, and the
    // closing show proves nothing was stored.
    for (const std::string endpoint : refused) {
        SCOPED_TRACE(endpoint);
        runSteps({{add(endpoint), netshParameterIncorrect, 1},
                  {"http delete sslcert " + endpoint, netshParameterIncorrect, 1},
                  {"http show sslcert " + endpoint, netshParameterIncorrect, 1},
                  {"http show sslcert", shownBindings(), 0}},
                 netshHere);
    }
    // Each accepted endpoint starts unbound, is added and then deleted, leaving the store empty
    // for the next one.
    for (const std::string endpoint : accepted) {
        SCOPED_TRACE(endpoint);
        runSteps({{"http show sslcert " + endpoint, netshShowNoBinding, 1},
                  {add(endpoint), netshAdded, 0},
                  {"http delete sslcert " + endpoint, netshDeleted, 0}},
                 netshHere);
    }
}

TEST_F(Netsh, HelpPrintsTheUsageOfTheCommand)
{
    // Every spelling of help, upper-case HELP included, prints the add usage, then a Parameters
    // section and somewhere an Examples section, with exit code 0.
    for (const char* help : {"help", "?", "/?", "HELP"}) {
        RunResult r = netsh(std::string("http add sslcert ") + help);
        EXPECT_EQ(r.out.rfind(addUsage + "\r\nParameters:\r\n", 0), 0u) << help << "\n" << r.out;
        EXPECT_NE(r.out.find("\r\nExamples:\r\n"), std::string::npos);
        EXPECT_EQ(r.exitCode, 0u);
    }
    EXPECT_EQ(netsh("http delete sslcert help").out.rfind(deleteUsage, 0), 0u);
}

struct SyntaxCase {
    const char* name;
    std::string arguments;
    // Points at one of the namespace-scope usage texts, which live as long as the test program.
    const std::string* usage;
};

// Inherits Netsh's suite setup, which runs again for this suite, and its import before each test,
// adding a SyntaxCase parameter.
class NetshSyntax : public Netsh, public testing::WithParamInterface<SyntaxCase> {};

TEST_P(NetshSyntax, GivesTheSyntaxErrorAndUsageAndChangesNothing)
{
    RunResult r = netsh(GetParam().arguments);
    EXPECT_EQ(r.out.rfind(syntax + *GetParam().usage, 0), 0u) << r.out;
    EXPECT_EQ(r.exitCode, 1u);
    // A refused command must leave the store as empty as the fixture made it.
    EXPECT_EQ(netsh("http show sslcert").out, shownBindings());
}

// A missing appid is a syntax error, unlike a missing certhash, which gives the not-in-store
// error. The other cases are a missing, empty or doubled endpoint, an unknown, repeated or bare
// word, and delete without an endpoint or with a certhash.
INSTANTIATE_TEST_SUITE_P(
    BadParameters, NetshSyntax,
    testing::Values(SyntaxCase{"NoEndpoint", "http add sslcert certhash=@ appid={x}", &addUsage},
                    SyntaxCase{"EmptyIpport", "http add sslcert ipport= certhash=@ appid={x}", &addUsage},
                    SyntaxCase{"TwoEndpoints", "http add sslcert ipport=1.2.3.4:1 hostnameport=a:1 certhash=@ appid={x}",
                               &addUsage},
                    SyntaxCase{"NoAppid", "http add sslcert ipport=1.2.3.4:1 certhash=@", &addUsage},
                    SyntaxCase{"UnknownKey", "http add sslcert ipport=1.2.3.4:1 certhash=@ appid={x} color=red",
                               &addUsage},
                    SyntaxCase{"RepeatedKey", "http add sslcert ipport=1.2.3.4:1 ipport=1.2.3.4:2 certhash=@ appid={x}",
                               &addUsage},
                    SyntaxCase{"WordWithoutEquals", "http add sslcert ipport=1.2.3.4:1 certhash=@ appid={x} now",
                               &addUsage},
                    SyntaxCase{"DeleteWithoutEndpoint", "http delete sslcert", &deleteUsage},
                    SyntaxCase{"DeleteTakesNoHash", "http delete sslcert ipport=1.2.3.4:1 certhash=@", &deleteUsage}),
    [](const testing::TestParamInfo<SyntaxCase>& info) { return info.param.name; });

TEST_F(Netsh, UnknownCommandIsNamed)
{
    // The message echoes the command as given, so an empty command gives "The following command
    // was not found: .".
    for (const char* command : {"http frob sslcert", "http add urlacl url=x", "wlan show", ""}) {
        RunResult r = netsh(command);
        EXPECT_EQ(r.out, "The following command was not found: " + std::string(command) + ".\r\n");
        EXPECT_EQ(r.exitCode, 1u);
    }
}

} // namespace
