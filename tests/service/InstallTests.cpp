#include "service/ServiceFixture.h"

#include <string>

using namespace testsupport;

using Installation = ServiceFixture;

namespace {

// A folder name that brings the program's path close to, but under, MAX_PATH, from where
// a program can still be started.
std::string longFolder()
{
    std::size_t used = programDirectory().size() + std::string("tmp\\service-0000-00\\\\Halwatch.exe").size();
    return std::string(used < 250 ? 250 - used : 1, 'p');
}

} // namespace

TEST_F(Installation, RegistersOnceAndUninstallRemoves)
{
    const struct {
        std::string folder;
        const char* install;
        const char* uninstall;
        const char* name;
        const char* displayName;
    } cases[] = {
        // "-n" in the program path is no option; "/stop" after "/install" is not acted on.
        {"prog-n dir", "/install /stop", "/uninstall /stop", "Halwatch", "Halwatch Default"},
        {"prog dir", "/install -n Halwatch Two", "/uninstall -n Halwatch Two", "Halwatch Two",
         "Halwatch for name:Halwatch Two"},
        // Quoted path, " -n " and name run past MAX_PATH, and are registered whole.
        {longFolder(), "/install -n HalwatchOne", "/uninstall -n HalwatchOne",
         "HalwatchOne", "Halwatch for name:HalwatchOne"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.install);
        ProgramFolder folder(c.folder, true);
        ProgramFolder other("other", true);
        std::string expected = registration(c.displayName, "\"" + folder.file("Halwatch.exe") + "\" -n " + c.name);

        RunResult r = install(folder, c.install, c.name);
        EXPECT_EQ(r.out, "Halwatch Install OK!\n");
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_EQ(controller("config", c.name).out, expected);

        // Already there: nothing changes, not even the program it points to.
        r = other.halwatch(c.install);
        EXPECT_EQ(r.out, "Halwatch Install OK!\n");
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_EQ(controller("config", c.name).out, expected);

        r = folder.halwatch(c.uninstall);
        EXPECT_EQ(r.out, "Halwatch UNInstall OK!\n");
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_EQ(controller("wait-absent", c.name).out, "absent\n");

        r = folder.halwatch(c.uninstall);
        EXPECT_EQ(r.out, "Halwatch UNInstall OK!\n");
        EXPECT_EQ(r.exitCode, 0u);

        EXPECT_FALSE(exists(folder.stopMarker()));
        EXPECT_FALSE(exists(folder.file("Halwatchwinlog.log")));
    }
}

TEST_F(Installation, ThatFailsEndsWithExitCodeOne)
{
    // Names the service control manager refuses: empty, and one with a slash.
    for (const char* arguments : {"/install -n", "/install -n bad/name"}) {
        SCOPED_TRACE(arguments);
        ProgramFolder folder("prog dir", false);
        RunResult r = folder.halwatch(arguments);
        EXPECT_EQ(r.out, "Can not open!\nHalwatch Install FAIL!\n");
        EXPECT_EQ(r.exitCode, 1u);
    }
}
