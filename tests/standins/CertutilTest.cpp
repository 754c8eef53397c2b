#include "StandinText.h"
#include "ToolFixture.h"

#include <gtest/gtest.h>

using namespace standintext;
using namespace testsupport;

namespace {

struct ImportCase {
    const char* name;
    std::string arguments; // "@" stands for the PFX file's Windows path
    std::string out;
    unsigned long exitCode;
};

// One PFX for the suite; a fresh store for every case.
class CertutilImport : public testing::TestWithParam<ImportCase> {
protected:
    static void SetUpTestSuite()
    {
        files_ = new TempDir("certutil");
        // The password holds a blank and an ampersand, so only correctly quoted arguments pass it
        // whole.
        pfx_ = new TestPfx(makePfx(*files_, "site", "localhost", "right pass&"));
    }
    static void TearDownTestSuite()
    {
        // The PFX is deleted before the directory that holds its file.
        delete pfx_;
        delete files_;
    }

    RunResult certutil(std::string arguments)
    {
        for (size_t at; (at = arguments.find('@')) != std::string::npos;)
            arguments.replace(at, 1, pfx_->path);
        return runStandin("certutil", arguments, files_->path(), state_.path());
    }
    // Empty when no store file exists, so a refused import that never created one compares equal
    // to "".
    std::string store() { return exists(state_.file("certstore.txt")) ? readFile(state_.file("certstore.txt")) : ""; }

    static TempDir* files_;
    static TestPfx* pfx_;
    // A member, not static, so each case and each TEST_F starts with an empty store.
    TempDir state_{"certutil-state"};
};

TempDir* CertutilImport::files_ = nullptr;
TestPfx* CertutilImport::pfx_ = nullptr;

TEST_P(CertutilImport, PrintsWhatCertutilPrintsAndRecordsOnlyGoodImports)
{
    RunResult r = certutil(GetParam().arguments);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    // A good import records one line: the thumbprint, a tab, and the name the PFX was made for.
    EXPECT_EQ(store(), GetParam().exitCode == 0 ? pfx_->thumbprint + "\tlocalhost\n" : "");
}

// An unquoted password splits into two arguments and counts as bad arguments; an empty password
// counts as wrong; a directory counts as a missing file; options may start with a slash and use
// any case.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CertutilImport,
    testing::Values(ImportCase{"AsHalbindWritesIt", "-p \"right pass&\" -f -importPFX @", certutilAdded, 0},
                    ImportCase{"ForceFirst", "-f -p \"right pass&\" -importPFX @", certutilAdded, 0},
                    ImportCase{"FileBeforePassword", "-importPFX site.pfx -p \"right pass&\"", certutilAdded, 0},
                    ImportCase{"OptionsInAnyCase", "/P \"right pass&\" -F -importpfx site.pfx", certutilAdded, 0},
                    ImportCase{"WrongPassword", "-p right -f -importPFX @", certutilWrongPassword, 1},
                    ImportCase{"EmptyPassword", "-p \"\" -f -importPFX @", certutilWrongPassword, 1},
                    ImportCase{"NotAPfx", "-p x -f -importPFX site.key", certutilNotAPfx, 1},
                    ImportCase{"MissingFile", "-p x -f -importPFX absent.pfx", certutilNoFile, 1},
                    ImportCase{"DirectoryForFile", "-p x -f -importPFX .", certutilNoFile, 1},
                    ImportCase{"PasswordSplitByBlank", "-p right pass& -f -importPFX @", certutilBadArguments, 1},
                    ImportCase{"NoPassword", "-f -importPFX @", certutilBadArguments, 1},
                    ImportCase{"NoFile", "-p x -f -importPFX", certutilBadArguments, 1},
                    ImportCase{"OtherVerb", "-store my", certutilBadArguments, 1},
                    ImportCase{"Nothing", "", certutilBadArguments, 1}),
    [](const testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

TEST_F(CertutilImport, SecondImportFindsItAlreadyInStore)
{
    EXPECT_EQ(certutil("-p \"right pass&\" -f -importPFX @").out, certutilAdded);
    RunResult again = certutil("-f -p \"right pass&\" -importPFX site.pfx");
    EXPECT_EQ(again.out, certutilAlreadyInStore);
    EXPECT_EQ(again.exitCode, 0u);
    // A second import of the same PFX leaves one line, not two.
    EXPECT_EQ(store(), pfx_->thumbprint + "\tlocalhost\n");
}

// As Windows Server 2016 and earlier: an AES-encrypted PFX is refused as if its password were
// wrong; one encrypted with 3DES, which those releases read, goes in.
TEST_F(CertutilImport, AsAnOlderServerRefusesOnlyAesEncryptedFiles)
{
    // The extra options ask for 3DES on certificate and key, and a SHA-1 MAC.
    TestPfx tripleDes = makePfx(*files_, "3des", "localhost", "right pass&",
                                "-certpbe PBE-SHA1-3DES -keypbe PBE-SHA1-3DES -macalg sha1");
    writeFile(state_.file("certutil-refuses-aes"), "");

    RunResult refused = certutil("-p \"right pass&\" -f -importPFX @");
    EXPECT_EQ(refused.out, certutilWrongPassword);
    EXPECT_EQ(refused.exitCode, 1u);
    EXPECT_EQ(store(), "");

    // The 3DES file is named by its bare name in the files directory.
    RunResult taken = certutil("-p \"right pass&\" -f -importPFX 3des.pfx");
    EXPECT_EQ(taken.out, certutilAdded);
    EXPECT_EQ(taken.exitCode, 0u);
    EXPECT_EQ(store(), tripleDes.thumbprint + "\tlocalhost\n");
}

} // namespace
