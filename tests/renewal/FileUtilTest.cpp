/*
 * Checks three file helpers with table cases. trimSpaces must strip only plain spaces from both
 * ends, in place. fileExists must be true for a regular file alone. resolveInDirectory must join a
 * name to a base directory the way Windows resolves it from that working directory.
 */
#include "FileUtil.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(TrimSpaces, RemovesBlanksAtBothEndsOnlyAndReturnsTheSameString)
{
    struct Case {
        std::string text, trimmed;
    } cases[] = {
        {"  two words  ", "two words"}, {"   ", ""},          {"", ""},
        {"\tkept\t", "\tkept\t"},       {" \tinner\r ", "\tinner\r"}, {"x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // Comparing addresses proves trimSpaces returns a reference to the string it was given.
        // The rows show tabs and carriage returns survive: " \tinner\r " loses only its outer
        // spaces.
        EXPECT_EQ(&trimSpaces(text), &text);
        EXPECT_EQ(text, c.trimmed);
    }
}

TEST(FileExists, TrueForAFileOnly)
{
    TempDir dir("fileexists");
    writeFile(dir.file("present"), "x");
    EXPECT_TRUE(fileExists(dir.file("present")));
    EXPECT_FALSE(fileExists(dir.file("missing")));
    EXPECT_FALSE(fileExists(dir.path()));
    // path() ends with a separator, so dropping its last character names the directory itself. It
    // must still count as no file.
    EXPECT_FALSE(fileExists(dir.path().substr(0, dir.path().size() - 1)));
}

TEST(ResolveInDirectory, FindsAFileAsAProgramWorkingInTheDirectoryWould)
{
    struct Case {
        std::string file, resolved;
    } cases[] = {
        {"site.pfx", "C:\\prog\\site.pfx"},
        {"sub\\site.pfx", "C:\\prog\\sub\\site.pfx"},
        {"..\\site.pfx", "C:\\prog\\..\\site.pfx"},
        {"D:\\certs\\site.pfx", "D:\\certs\\site.pfx"},
        {"c:site.pfx", "C:\\prog\\site.pfx"},
        {"E:site.pfx", "E:site.pfx"},
        {"\\certs\\site.pfx", "C:\\certs\\site.pfx"},
        {"/certs/site.pfx", "C:/certs/site.pfx"},
        {"\\\\server\\share\\site.pfx", "\\\\server\\share\\site.pfx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // "c:site.pfx" is relative on the base's own drive, and the drive letter is matched
        // without regard to case, so it lands in C:\prog\. A relative name on another drive, such
        // as "E:site.pfx", and UNC paths pass through unchanged.
        EXPECT_EQ(resolveInDirectory("C:\\prog\\", c.file), c.resolved);
    }
}
