/*
 * Starts tools with their state directory passed through an environment variable, and builds test
 * certificates through openssl. makePfx gives one self-signed PFX. ChainPfx makes a three-level
 * chain whose write reorders the PFX's certificate bags with a Python script run through
 * bridge_run.exe. Thumbprints come from openssl's fingerprint output without colons or newline,
 * matching what the tools compare. openssl failures are reported with EXPECT, so a test carries on
 * and fails later on the missing files.
 */
#include "ToolFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The SHA-1 thumbprint of the certificate file at path, as openssl prints it, without colons.
std::string thumbprintOf(const TempDir& dir, const std::string& path)
{
    // The path is quoted so that one with spaces reaches openssl as one argument; dir serves as
    // both working and state directory.
    RunResult fingerprint = runStandin("openssl", "x509 -noout -fingerprint -in \"" + path + "\"", dir.path(), dir.path());
    const std::string prefix = "SHA1 Fingerprint=";
    // EXPECT rather than ASSERT, since gtest allows ASSERT only in functions returning void; on a
    // mismatch the digits below come from whatever was printed.
    EXPECT_EQ(fingerprint.out.rfind(prefix, 0), 0u) << fingerprint.out;
    std::string thumbprint;
    // Keeps everything after the prefix except colons and the newline, so "SHA1
    // Fingerprint=AB:12:CD\n" gives "AB12CD".
    for (char c : fingerprint.out.substr(prefix.size()))
        if (c != ':' && c != '\n')
            thumbprint.push_back(c);
    return thumbprint;
}

// Indexed by ChainPfx::Part, so it must stay in the order Site, Intermediate, Root.
const char* const partNames[] = {"site", "intermediate", "root"};

} // namespace

RunResult runWithState(const std::string& program, const std::string& arguments, const std::string& workingDir,
                       const std::string& stateDir, unsigned long timeoutMs)
{
    // The state directory reaches the program only through its environment, never as an argument.
    return run(widen("\"" + program + "\" " + arguments), widen(workingDir), timeoutMs,
               {L"HALWATCH_STANDIN_STATE=" + widen(stateDir)});
}

RunResult runStandin(const std::string& tool, const std::string& arguments, const std::string& workingDir,
                     const std::string& stateDir)
{
    return runWithState(programDirectory() + tool + ".exe", arguments, workingDir, stateDir, 60000);
}

TestPfx makePfx(const TempDir& dir, const std::string& name, const std::string& commonName,
                const std::string& password, const std::string& exportOptions)
{
    // All three file names derive from name, so two PFXs in one dir need different names.
    std::string key = dir.file(name + ".key"), cert = dir.file(name + ".pem");
    TestPfx pfx{dir.file(name + ".pfx"), ""};
    // -nodes leaves the key file unencrypted, so pkcs12 -export can read it without a password.
    RunResult made = runStandin("openssl",
                                "req -x509 -newkey rsa:2048 -nodes -days 2 -subj \"/O=Halwatch Test/CN=" + commonName +
                                    "\" -keyout \"" + key + "\" -out \"" + cert + "\"",
                                dir.path(), dir.path());
    EXPECT_EQ(made.exitCode, 0u) << made.err;
    RunResult packed = runStandin("openssl",
                                  "pkcs12 -export " + exportOptions + " -in \"" + cert + "\" -inkey \"" + key + "\" -out \"" + pfx.path +
                                      "\" -passout \"pass:" + password + "\"",
                                  dir.path(), dir.path());
    EXPECT_EQ(packed.exitCode, 0u) << packed.err;
    // Taken from the PEM file, which holds the same certificate that was packed into the PFX.
    pfx.thumbprint = thumbprintOf(dir, cert);
    return pfx;
}

// Plain relative names throughout: the openssl stand-in maps only the paths of a few options.
ChainPfx::ChainPfx(const TempDir& dir, const std::string& password) : dir_(dir), password_(password)
{
    const char* const commonNames[] = {"localhost", "Halwatch Test Intermediate", "Halwatch Test Root"};
    // Runs from Root down to Site, so each issuer's .pem and .key exist before the part below is
    // signed with them. Root gets no -CA and stays self-signed.
    for (int part = Root; part >= Site; --part) {
        const std::string name = partNames[part];
        std::string issuer;
        if (part != Root)
            issuer = " -CA " + std::string(partNames[part + 1]) + ".pem -CAkey " + partNames[part + 1] + ".key";
        // Only the site certificate is marked as not being a CA.
        if (part == Site)
            issuer += " -addext basicConstraints=critical,CA:FALSE";
        RunResult made = runStandin("openssl",
                                    "req -x509 -newkey rsa:2048 -nodes -days 2 -subj \"/O=Halwatch Test/CN=" +
                                        std::string(commonNames[part]) + "\"" + issuer + " -keyout " + name +
                                        ".key -out " + name + ".pem",
                                    dir.path(), dir.path());
        EXPECT_EQ(made.exitCode, 0u) << made.err;
        thumbprints_[part] = thumbprintOf(dir, dir.file(name + ".pem"));
    }
    // chain.pem holds site, intermediate and root in that order; write packs the PFX from it.
    writeFile(dir.file("chain.pem"),
              readFile(dir.file("site.pem")) + readFile(dir.file("intermediate.pem")) + readFile(dir.file("root.pem")));
}

// openssl writes the bags of the site's certificate and then its CAs, in that order; the script
// puts them in the order asked for and computes the PFX's MAC again. The certificates go
// unencrypted, so that the script can reach their bags.
std::string ChainPfx::write(const std::string& name, const std::vector<Part>& order) const
{
    // -certpbe NONE leaves the certificate bags unencrypted. chain.pfx is rebuilt on every call,
    // so earlier orders do not affect later ones.
    RunResult packed = runStandin("openssl",
                                  "pkcs12 -export -certpbe NONE -in chain.pem -inkey site.key -out chain.pfx "
                                  "-passout \"pass:" + password_ + "\"",
                                  dir_.path(), dir_.path());
    EXPECT_EQ(packed.exitCode, 0u) << packed.err;
    std::string positions;
    // Joins the Part numbers with commas, so {Intermediate, Site, Root} gives "1,0,2".
    for (Part part : order)
        positions += (positions.empty() ? "" : ",") + std::to_string(part);
    // The script's path comes from a macro holding a string literal pasted into the command line.
    // The script reads chain.pfx and writes name in dir_, using the same password to recompute the
    // MAC.
    RunResult reordered = runWithState(programDirectory() + "bridge_run.exe",
                                       "/usr/bin/python3 \"" HALWATCH_REORDER_PFX_BAGS "\" chain.pfx \"" + name +
                                           "\" \"" + password_ + "\" " + positions,
                                       dir_.path(), dir_.path(), 60000);
    EXPECT_EQ(reordered.exitCode, 0u) << reordered.err;
    return dir_.file(name);
}
