#include "ToolFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;

RunResult runWithState(const std::string& program, const std::string& arguments, const std::string& workingDir,
                       const std::string& stateDir, unsigned long timeoutMs)
{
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
    std::string key = dir.file(name + ".key"), cert = dir.file(name + ".pem");
    TestPfx pfx{dir.file(name + ".pfx"), ""};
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
    RunResult fingerprint = runStandin("openssl", "x509 -noout -fingerprint -in \"" + cert + "\"", dir.path(), dir.path());
    const std::string prefix = "SHA1 Fingerprint=";
    EXPECT_EQ(fingerprint.out.rfind(prefix, 0), 0u) << fingerprint.out;
    for (char c : fingerprint.out.substr(prefix.size()))
        if (c != ':' && c != '\n')
            pfx.thumbprint.push_back(c);
    return pfx;
}
