#pragma once

#include "support/TestSupport.h"

#include <string>
#include <vector>

// Runs a program with the state directory that it and the stand-ins it starts are to use.
testsupport::RunResult runWithState(const std::string& program, const std::string& arguments,
                                    const std::string& workingDir, const std::string& stateDir,
                                    unsigned long timeoutMs);

// Runs one of the stand-ins from the build's program directory, with its own state directory.
testsupport::RunResult runStandin(const std::string& tool, const std::string& arguments, const std::string& workingDir,
                                  const std::string& stateDir);

// A self-signed certificate with its key in a PFX file, made through the openssl stand-in with
// Windows paths throughout.
struct TestPfx {
    std::string path;       // Windows path of the PFX file
    std::string thumbprint; // SHA-1, upper-case hex, as openssl prints it for the certificate
};

// exportOptions go to "openssl pkcs12 -export": by default openssl encrypts the contents with AES.
TestPfx makePfx(const testsupport::TempDir& dir, const std::string& name, const std::string& commonName,
                const std::string& password, const std::string& exportOptions = "");

// A site's certificate (common name "localhost") with its key, issued by an intermediate CA under a
// root CA, all three in one PFX in an order of the certificate bags that a test chooses.
class ChainPfx {
public:
    enum Part { Site, Intermediate, Root };

    // Makes the three certificates in dir, which it takes for its own: it names its files there.
    ChainPfx(const testsupport::TempDir& dir, const std::string& password);

    // Writes the PFX as dir's file `name`, its bags in `order`, and gives its Windows path.
    std::string write(const std::string& name, const std::vector<Part>& order) const;

    // As openssl prints it, without colons.
    const std::string& thumbprint(Part part) const { return thumbprints_[part]; }

private:
    const testsupport::TempDir& dir_;
    std::string password_;
    std::string thumbprints_[3];
};
