#include "ToolFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const std::string added = "Certificate \"localhost\" added to store.\r\n"
                          "\r\n"
                          "CertUtil: -importPFX command completed successfully.\r\n";
const std::string alreadyThere = "Certificate \"localhost\" already in store.\r\n"
                                 "\r\n"
                                 "CertUtil: -importPFX command completed successfully.\r\n";
const std::string wrongPassword = "CertUtil: -importPFX command FAILED: 0x80070056 (WIN32: 86 ERROR_INVALID_PASSWORD)\r\n"
                                  "CertUtil: The specified network password is not correct.\r\n";
const std::string notAPfx = "CertUtil: -importPFX command FAILED: 0x80092002 (-2146885630 CRYPT_E_BAD_ENCODE)\r\n"
                            "CertUtil: An error occurred during encode or decode operation.\r\n";
const std::string noFile = "CertUtil: -importPFX command FAILED: 0x80070002 (WIN32: 2 ERROR_FILE_NOT_FOUND)\r\n"
                           "CertUtil: The system cannot find the file specified.\r\n";
const std::string badArguments = "CertUtil: -importPFX command FAILED: 0x80070057 (WIN32: 87 ERROR_INVALID_PARAMETER)\r\n"
                                 "CertUtil: The parameter is incorrect.\r\n";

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
        pfx_ = new TestPfx(makePfx(*files_, "site", "localhost", "right pass&"));
    }
    static void TearDownTestSuite()
    {
        delete pfx_;
        delete files_;
    }

    RunResult certutil(std::string arguments)
    {
        for (size_t at; (at = arguments.find('@')) != std::string::npos;)
            arguments.replace(at, 1, pfx_->path);
        return runStandin("certutil", arguments, files_->path(), state_.path());
    }
    std::string store() { return exists(state_.file("certstore.txt")) ? readFile(state_.file("certstore.txt")) : ""; }

    static TempDir* files_;
    static TestPfx* pfx_;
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
    EXPECT_EQ(store(), GetParam().exitCode == 0 ? pfx_->thumbprint + "\tlocalhost\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CertutilImport,
    testing::Values(ImportCase{"AsHalbindWritesIt", "-p \"right pass&\" -f -importPFX @", added, 0},
                    ImportCase{"ForceFirst", "-f -p \"right pass&\" -importPFX @", added, 0},
                    ImportCase{"FileBeforePassword", "-importPFX site.pfx -p \"right pass&\"", added, 0},
                    ImportCase{"OptionsInAnyCase", "/P \"right pass&\" -F -importpfx site.pfx", added, 0},
                    ImportCase{"WrongPassword", "-p right -f -importPFX @", wrongPassword, 1},
                    ImportCase{"EmptyPassword", "-p \"\" -f -importPFX @", wrongPassword, 1},
                    ImportCase{"NotAPfx", "-p x -f -importPFX site.key", notAPfx, 1},
                    ImportCase{"MissingFile", "-p x -f -importPFX absent.pfx", noFile, 1},
                    ImportCase{"DirectoryForFile", "-p x -f -importPFX .", noFile, 1},
                    ImportCase{"PasswordSplitByBlank", "-p right pass& -f -importPFX @", badArguments, 1},
                    ImportCase{"NoPassword", "-f -importPFX @", badArguments, 1},
                    ImportCase{"NoFile", "-p x -f -importPFX", badArguments, 1},
                    ImportCase{"OtherVerb", "-store my", badArguments, 1},
                    ImportCase{"Nothing", "", badArguments, 1}),
    [](const testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

TEST_F(CertutilImport, SecondImportFindsItAlreadyInStore)
{
    EXPECT_EQ(certutil("-p \"right pass&\" -f -importPFX @").out, added);
    RunResult again = certutil("-f -p \"right pass&\" -importPFX site.pfx");
    EXPECT_EQ(again.out, alreadyThere);
    EXPECT_EQ(again.exitCode, 0u);
    EXPECT_EQ(store(), pfx_->thumbprint + "\tlocalhost\n");
}

} // namespace
