/*
 * Runs curlcheck_child on an error file in a temporary directory and checks what it prints. It
 * echoes each line until one holding "curl:" in lowercase ends the reading, then reports whether
 * the download counts as failed. The error file itself must stay byte for byte unchanged.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// What logLine prints for one echoed line of the error file.
std::string echoed(const std::string& text) { return text + "\n" + "\r\n\n"; }

const std::string longLine(4095, 'a');

// The child is copied into the case's own directory before it runs, with the error file named bare
// on its command line.
RunResult check(const TempDir& dir, const std::string& name)
{
    copyFile(programDirectory() + "curlcheck_child.exe", dir.file("curlcheck_child.exe"));
    return run(widen("\"" + dir.file("curlcheck_child.exe") + "\" \"" + name + "\""), widen(dir.path()));
}

} // namespace

// Lines are read in pieces of at most 4095 characters; a longer line goes on as further lines, and
// each piece is searched for the marker. A NUL ends a line's visible text, hiding the rest of that
// line, marker included. A file ending in a line feed echoes one more empty line.
TEST(CurlCheck, EchoesTheFileUpToTheFirstCurlLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string out;
    } cases[] = {
        {"empty file", "", echoed("") + "[failed: no]\n"},
        {"two lines, final line feed", "one\ntwo\n", echoed("one") + echoed("two") + echoed("") + "[failed: no]\n"},
        {"two lines, no final line feed", "one\ntwo", echoed("one") + echoed("two") + "[failed: no]\n"},
        {"CR LF line ends", "one\r\ntwo\r\n", echoed("one") + echoed("two") + echoed("") + "[failed: no]\n"},
        {"marker on line 2 of 5",
         "  % Total    % Received\ncurl: (22) The requested URL returned error: 403\nthree\nfour\nfive\n",
         echoed("  % Total    % Received") + echoed("curl: (22) The requested URL returned error: 403") +
             "[failed: yes]\n"},
        {"marker inside a line", "xcurl:y\n", echoed("xcurl:y") + "[failed: yes]\n"},
        {"capitals do not count", "Curl: a\nCURL: b\ncurl b\n",
         echoed("Curl: a") + echoed("CURL: b") + echoed("curl b") + echoed("") + "[failed: no]\n"},
        {"a NUL ends the line's text", std::string("abc\0curl: hidden\nnext\n", 22),
         echoed("abc") + echoed("next") + echoed("") + "[failed: no]\n"},
        {"4095 characters are one line", longLine + "\nb\n",
         echoed(longLine) + echoed("b") + echoed("") + "[failed: no]\n"},
        {"a longer line goes on as further lines", longLine + "xyz\nb",
         echoed(longLine) + echoed("xyz") + echoed("b") + "[failed: no]\n"},
        {"a marker in the rest of a longer line counts", longLine + "curl: (28) late\nb\n",
         echoed(longLine) + echoed("curl: (28) late") + "[failed: yes]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("curlcheck");
        writeFile(dir.file("curlerrors_id_pfx.txt"), c.bytes);
        RunResult r = check(dir, "curlerrors_id_pfx.txt");
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(readFile(dir.file("curlerrors_id_pfx.txt")), c.bytes);
    }
}

// A missing file prints its full path and an error, each after a tab, and counts as failed.
TEST(CurlCheck, NoFileCountsAsFailed)
{
    TempDir dir("curlcheck");
    RunResult r = check(dir, "curlerrors_id_.txt");
    EXPECT_EQ(r.out, "\t" + dir.file("curlerrors_id_.txt") + "\n\tCan not open error file!\r\n\n[failed: yes]\n");
}
