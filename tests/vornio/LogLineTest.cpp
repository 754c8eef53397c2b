/*
 * Runs logline_child.exe from the test program's directory and checks its standard output and log
 * file. Without --log each argument is printed with a line feed, "%s" kept as literal text. With
 * --log the same lines also go into the named file.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

RunResult logLines(const std::string& arguments, const std::string& workingDir = "")
{
    return run(widen("\"" + programDirectory() + "logline_child.exe\" " + arguments), widen(workingDir));
}

} // namespace

TEST(LogLine, WithoutALogPrintsTextAndLineFeedOnly)
{
    TempDir dir("logline");
    // An empty argument still prints its line feed. The temp dir is the working directory, so a
    // log file created there would be seen.
    RunResult r = logLines("\"100%s done\" \"\"", dir.path());
    EXPECT_EQ(r.out, "100%s done\n\n");
    EXPECT_FALSE(exists(dir.file("Halwatchwinlog.log")));
}

TEST(LogLine, WithALogPrintsFirstThenAppendsOneRecordEach)
{
    TempDir dir("logline");
    std::string log = dir.file("out.log");
    RunResult r = logLines("--log \"" + log + "\" first \"second %s\"");
    EXPECT_EQ(r.out, "first\nsecond %s\n");
    EXPECT_EQ(readFile(log), "first\nsecond %s\n");
}
