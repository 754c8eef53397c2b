#pragma once

#include "UndeletableFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// Where a site keeps a PFX: beside the tool, or in a directory whose name holds a blank, which
// the command line then passes with quotes of its own.
struct PfxPlace {
    std::string directory; // relative to the tool's directory, with a trailing backslash; or empty
    std::string path;      // the PFX, relative to the tool's directory
    std::string argument;  // the PFX as the tool's command line gives it
};
std::vector<PfxPlace> pfxPlaces(const std::string& name);

// A throw-away directory holding a tool and the stand-ins it is to find first, with a state
// directory of its own for the certificate store and the bindings.
class ToolDir {
public:
    ToolDir(const std::string& tag, std::initializer_list<const char*> programs);

    std::string file(const std::string& name) const { return files_.file(name); }
    void copyIn(const std::string& from, const std::string& name) const { testsupport::copyFile(from, file(name)); }
    void makeDirectory(const std::string& name) const;
    // Copies the PFX at from to place, making its directory.
    void placePfx(const std::string& from, const PfxPlace& place) const;
    bool holds(const std::string& name) const { return testsupport::exists(files_.file(name)); }
    // From now on certutil refuses AES-encrypted PFX files, as Windows Server 2016 and earlier do.
    void refuseAesImports() const { testsupport::writeFile(state_.file("certutil-refuses-aes"), ""); }
    bool storeTouched() const { return testsupport::exists(state_.file("certstore.txt")); }

    // Runs a program of this directory, with it as the working directory.
    testsupport::RunResult run(const std::string& program, const std::string& arguments) const;

    // The same, while the file `name` of this directory holds UndeletableFile::bytes and cannot be
    // deleted.
    testsupport::RunResult runBesideUndeletable(const std::string& name, UndeletableFile::How how,
                                                const std::string& program, const std::string& arguments) const;

    // What the netsh stand-in holds now, as "netsh http show sslcert" prints it.
    std::string bindings() const;
    // A netsh command on this directory's bindings, as a site's administrator gives one.
    testsupport::RunResult netsh(const std::string& arguments) const;
    // From now on netsh refuses to bind these certificates, as for a private key the system cannot use.
    void makeKeysUnusable(const std::vector<std::string>& thumbprints) const;

private:
    testsupport::TempDir files_;
    testsupport::TempDir state_;
};

// The argument text that gives a program's argv the path with double quotes of its own around it,
// as a site's script passes a path that holds a blank.
inline std::string withOwnQuotes(const std::string& path) { return "\"\\\"" + path + "\\\"\""; }

// What the netsh stand-in answers to a command that changes nothing (help, syntax errors).
std::string netshAnswer(const std::string& arguments);

// Output that begins with head and ends with tail, for a run whose middle is another program's
// own text (openssl's messages).
testing::AssertionResult framedBy(const std::string& out, const std::string& head, const std::string& tail);
