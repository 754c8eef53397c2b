// Putting a clean download in place when ReplaceFile refuses: judgement_child.exe judges one
// download of site.pfx with ReplaceFile's answer put in by the test build.
#include "Placement.h"
#include "RenewalSupport.h"

#include "common/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>

using namespace testsupport;
using namespace renewal;

namespace {

const char* const newBytes = "new certificate";
const char* const oldBytes = "old certificate";
const char* const olderBytes = "older certificate";

// A file's bytes; "-" when there is none.
std::string content(const std::string& path) { return exists(path) ? readFile(path) : "-"; }

// Every name in the directory beyond those the judgement is expected to touch.
std::set<std::string> strays(const ProgramDir& dir)
{
    static const std::set<std::string> known = {".", "..", "judgement_child.exe", "reload.cmd", "Halwatchwinlog.log",
                                                "curlerrors_site_pfx.txt", "site.pfx", "site.pfx.part",
                                                "site.pfx@@old", "site.pfx@@new"};
    std::set<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(dir.file("*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (known.count(entry.cFileName) == 0)
            names.insert(entry.cFileName);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return names;
}

struct Case {
    const char* name;
    const char* replaceFile; // judgement_child.exe's arguments
    const char* output;      // site.pfx before, nullptr: none
    const char* leftover;    // site.pfx@@old before, nullptr: none
    DWORD leftoverAttributes;
    const char* testHolds; // a file this test holds open meanwhile, nullptr: none
    // After: each file's bytes, "-" for none; what the log says of it.
    const char* outputAfter;
    const char* partAfter;
    const char* backupAfter;
    enum { renewed, refused, keptAside, keptAsPart, empty } log;
    const char* keptAfter = "-";       // site.pfx@@new after
    const char* keptBefore = nullptr;  // site.pfx@@new before, nullptr: none
    const char* part = newBytes;       // site.pfx.part before, nullptr: nothing arrived
};

void judge(const Case& c)
{
    SCOPED_TRACE(c.name);
    ProgramDir dir("judgement", {"judgement_child.exe"});
    writeFile(dir.file("curlerrors_site_pfx.txt"), "");
    if (c.part != nullptr)
        writeFile(dir.file("site.pfx.part"), c.part);
    if (c.output != nullptr)
        writeFile(dir.file("site.pfx"), c.output);
    if (c.keptBefore != nullptr)
        writeFile(dir.file("site.pfx@@new"), c.keptBefore);
    if (c.leftover != nullptr) {
        writeFile(dir.file("site.pfx@@old"), c.leftover);
        if (c.leftoverAttributes != 0) {
            ASSERT_TRUE(SetFileAttributesA(dir.file("site.pfx@@old").c_str(), c.leftoverAttributes));
        }
    }
    std::string out;
    {
        // As another program might: without sharing the file's deletion or renaming.
        FileHandle held;
        if (c.testHolds != nullptr) {
            held.reset(CreateFileA(dir.file(c.testHolds).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        }
        RunResult r = run(widen("\"" + dir.file("judgement_child.exe") + "\" " + c.replaceFile), L"", 60000);
        ASSERT_FALSE(r.timedOut);
        out = r.out;
    }
    const std::string checked = logged("") + logged("\r\n");
    const std::string notReplaced = checked + logged("\r\n\tCan not replace the certificate file! " + dir.file("site.pfx"));
    const std::string hasError = logged("\r\n\tHasERROR No Restart: ");
    const std::string keptIn = "\r\n\tNew certificate kept in ";
    std::string expected;
    switch (c.log) {
    case Case::renewed:
        expected = checked + logged("\r\n\tNeed Restart: ");
        break;
    case Case::refused:
        expected = notReplaced + hasError;
        break;
    case Case::keptAside:
        expected = notReplaced + logged(keptIn + dir.file("site.pfx@@new")) + hasError;
        break;
    case Case::keptAsPart:
        expected = notReplaced + logged(keptIn + dir.file("site.pfx.part")) + hasError;
        break;
    case Case::empty:
        expected = checked + logged("\r\n\tEmpty certificate file! " + dir.file("site.pfx")) + hasError;
        break;
    }
    EXPECT_EQ(out, expected);
    EXPECT_EQ(content(dir.file("Halwatchwinlog.log")), expected);
    EXPECT_EQ(content(dir.file("site.pfx")), c.outputAfter);
    EXPECT_EQ(content(dir.file("site.pfx.part")), c.partAfter);
    EXPECT_EQ(content(dir.file("site.pfx@@old")), c.backupAfter);
    EXPECT_EQ(content(dir.file("site.pfx@@new")), c.keptAfter);
    EXPECT_EQ(strays(dir), std::set<std::string>());
}

} // namespace

TEST(Judgement, TheBackupAndKeptNamesAreBesideTheOutputFileAndNoCertificateLineCanNameThem)
{
    EXPECT_EQ(backupFileName("C:\\Halwatch\\site.pfx"), "C:\\Halwatch\\site.pfx@@old");
    EXPECT_EQ(keptFileName("C:\\Halwatch\\site.pfx"), "C:\\Halwatch\\site.pfx@@new");
}

// The old certificate stays, or comes back, byte for byte; where it cannot, the new one stays.
TEST(Judgement, AReplaceFileThatFailsLeavesTheOldCertificateOrKeepsTheNewOne)
{
    const Case cases[] = {
        {"renewed", "ReplaceFile", oldBytes, nullptr, 0, nullptr, newBytes, "-", "-", Case::renewed},
        // With a backup name, both files keep their names. (Without one, the old file is gone;
        // the held .part makes the rename of it fail again.)
        {"ERROR_UNABLE_TO_MOVE_REPLACEMENT, the .part held open by another program",
         "ERROR_UNABLE_TO_MOVE_REPLACEMENT replacement", oldBytes, nullptr, 0, nullptr, oldBytes, newBytes, "-",
         Case::refused},
        // The old file waits under the backup name and goes back.
        {"ERROR_UNABLE_TO_MOVE_REPLACEMENT_2", "ERROR_UNABLE_TO_MOVE_REPLACEMENT_2", oldBytes, nullptr, 0, nullptr,
         oldBytes, "-", "-", Case::refused},
        {"ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, the old file held open: it cannot go back",
         "ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 replaced", oldBytes, nullptr, 0, nullptr, "-", "-", oldBytes,
         Case::keptAside, newBytes},
        {"the same, with a certificate kept by an earlier pass: the newer one takes its place",
         "ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 replaced", oldBytes, nullptr, 0, nullptr, "-", "-", oldBytes,
         Case::keptAside, newBytes, olderBytes},
        {"ERROR_UNABLE_TO_REMOVE_REPLACED", "ERROR_UNABLE_TO_REMOVE_REPLACED", oldBytes, nullptr, 0, nullptr, oldBytes,
         "-", "-", Case::refused},
        {"ERROR_ACCESS_DENIED", "ERROR_ACCESS_DENIED", oldBytes, nullptr, 0, nullptr, oldBytes, "-", "-",
         Case::refused},
        {"no old file: moved in", "ReplaceFile", nullptr, nullptr, 0, nullptr, newBytes, "-", "-", Case::renewed},
        {"no old file, the .part held open: it cannot be moved in", "ReplaceFile", nullptr, nullptr, 0,
         "site.pfx.part", "-", newBytes, "-", Case::keptAsPart},
    };
    for (const Case& c : cases)
        judge(c);
}

// A certificate kept when neither could be put in place waits until a later one is.
TEST(Judgement, AKeptCertificateGoesOnceALaterOneIsInPlace)
{
    const Case cases[] = {
        {"replaced", "ReplaceFile", oldBytes, nullptr, 0, nullptr, newBytes, "-", "-", Case::renewed, "-",
         olderBytes},
        {"moved in", "ReplaceFile", nullptr, nullptr, 0, nullptr, newBytes, "-", "-", Case::renewed, "-", olderBytes},
        {"refused: it stays", "ERROR_ACCESS_DENIED", oldBytes, nullptr, 0, nullptr, oldBytes, "-", "-",
         Case::refused, olderBytes, olderBytes},
    };
    for (const Case& c : cases)
        judge(c);
}

// A clean error file and no .part: curl stored nothing, and there is nothing to put in place.
TEST(Judgement, NothingArrivedIsAnEmptyDownload)
{
    const Case cases[] = {
        {"beside the old certificate", "ReplaceFile", oldBytes, nullptr, 0, nullptr, oldBytes, "-", "-", Case::empty,
         "-", nullptr, nullptr},
        {"no old certificate", "ReplaceFile", nullptr, nullptr, 0, nullptr, "-", "-", "-", Case::empty, "-", nullptr,
         nullptr},
        {"an empty .part", "ReplaceFile", oldBytes, nullptr, 0, nullptr, oldBytes, "-", "-", Case::empty, "-",
         nullptr, ""},
    };
    for (const Case& c : cases)
        judge(c);
}

// A run that ended after ReplaceFile but before the backup was removed leaves an older copy
// beside the output file; one that ended between ReplaceFile's two renames, the only one.
TEST(Judgement, ABackupLeftByAnEarlierRunIsRemovedOrPutBack)
{
    const Case cases[] = {
        {"beside the output file: removed", "ReplaceFile", oldBytes, olderBytes, 0, nullptr, newBytes, "-", "-",
         Case::renewed},
        {"beside the output file, read-only: removed", "ReplaceFile", oldBytes, olderBytes, FILE_ATTRIBUTE_READONLY,
         nullptr, newBytes, "-", "-", Case::renewed},
        {"beside the output file, then ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the output file goes back",
         "ERROR_UNABLE_TO_MOVE_REPLACEMENT_2", oldBytes, olderBytes, 0, nullptr, oldBytes, "-", "-", Case::refused},
        {"beside the output file, held open: nothing is replaced", "ReplaceFile", oldBytes, olderBytes, 0,
         "site.pfx@@old", oldBytes, "-", olderBytes, Case::refused},
        {"in place of the output file: put back, then replaced", "ReplaceFile", nullptr, olderBytes, 0, nullptr,
         newBytes, "-", "-", Case::renewed},
        {"in place of the output file, then ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: put back again",
         "ERROR_UNABLE_TO_MOVE_REPLACEMENT_2", nullptr, olderBytes, 0, nullptr, olderBytes, "-", "-", Case::refused},
        {"in place of the output file, held open: the new one is moved in, the backup stays", "ReplaceFile", nullptr,
         olderBytes, 0, "site.pfx@@old", newBytes, "-", olderBytes, Case::renewed},
    };
    for (const Case& c : cases)
        judge(c);
}
