#include "ToolDir.h"

#include "standins/ToolFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace testsupport;

ToolDir::ToolDir(const std::string& tag, std::initializer_list<const char*> programs)
    : files_(tag), state_(tag + "-state")
{
    for (const char* program : programs)
        copyFile(programDirectory() + program, files_.file(program));
}

void ToolDir::makeDirectory(const std::string& name) const
{
    // CreateDirectoryA fails when the directory already exists, so making the same directory twice
    // fails the test.
    EXPECT_TRUE(CreateDirectoryA(file(name).c_str(), nullptr)) << file(name);
}

void ToolDir::placePfx(const std::string& from, const PfxPlace& place) const
{
    // An empty directory means the PFX sits beside the tool.
    if (!place.directory.empty())
        makeDirectory(place.directory);
    copyIn(from, place.path);
}

RunResult ToolDir::run(const std::string& program, const std::string& arguments) const
{
    return runWithState(files_.file(program), arguments, files_.path(), state_.path(), 120000);
}

RunResult ToolDir::runBesideUndeletable(const std::string& name, UndeletableFile::How how, const std::string& program,
                                        const std::string& arguments) const
{
    // kept lives until the run ends; its destructor then clears the read-only attribute so that
    // the directory can be removed.
    UndeletableFile kept(file(name), how);
    return run(program, arguments);
}

std::string ToolDir::bindings() const
{
    return netsh("http show sslcert").out;
}

RunResult ToolDir::netsh(const std::string& arguments) const
{
    return runStandin("netsh", arguments, files_.path(), state_.path());
}

void ToolDir::makeKeysUnusable(const std::vector<std::string>& thumbprints) const
{
    // Writes one thumbprint per line; an empty list writes an empty file.
    std::string lines;
    for (const auto& thumbprint : thumbprints)
        lines += thumbprint + "\n";
    writeFile(state_.file("unusable-keys.txt"), lines);
}

std::vector<PfxPlace> pfxPlaces(const std::string& name)
{
    // The first place is beside the tool, passed as the bare name; the second is under "x y\",
    // passed with quotes of its own.
    return {{"", name, name}, {"x y\\", "x y\\" + name, withOwnQuotes("x y\\" + name)}};
}

std::string netshAnswer(const std::string& arguments)
{
    // A fresh scratch directory serves as both the working and the state directory, so the answer
    // sees no earlier bindings.
    TempDir scratch("netsh-answer");
    return runStandin("netsh", arguments, scratch.path(), scratch.path()).out;
}

testing::AssertionResult framedBy(const std::string& out, const std::string& head, const std::string& tail)
{
    // The size check comes first so that head and tail cannot share bytes: out "ab" with head "ab"
    // and tail "b" fails, since 2 is less than 3.
    if (out.size() >= head.size() + tail.size() && out.compare(0, head.size(), head) == 0 &&
        out.compare(out.size() - tail.size(), tail.size(), tail) == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not framed by the expected text: " << out;
}
