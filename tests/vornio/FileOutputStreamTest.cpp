/*
 * Tests FileOutputStream from outside. Each test makes files in a fresh TempDir, writes through a
 * stream and reads the bytes back with readFile, or opens the file from another process or handle.
 * The written helper wraps the common sequence of open, act, destroy and read. The tests cover
 * exact bytes, truncation and creation, silent loss when the directory is missing, sharing while
 * open, the IOException thrown by writes after close, and close or destruction writing out
 * buffered bytes.
 */
#include "vornio/FileOutputStream.h"
#include "vornio/IOException.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <functional>

using VornIO::FileOutputStream;
using namespace testsupport;

namespace {

// The stream is destroyed at the end of the inner scope, before the file is read, so the result
// includes whatever destruction writes out. Each call uses its own TempDir, so no case sees
// another's file.
std::string written(const std::function<void(FileOutputStream&)>& action)
{
    TempDir dir("fos");
    std::string path = dir.file("out.log");
    {
        FileOutputStream stream(path);
        action(stream);
    }
    return readFile(path);
}

} // namespace

TEST(FileOutputStream, WritesRecordsAndValuesByteForByte)
{
    struct Case {
        const char* name;
        std::function<void(FileOutputStream&)> action;
        std::string bytes;
    };
    // Each case expects exact bytes. writeLine appends one "\n" even when the text already ends in
    // "\r\n" or "\n". A number is written as its decimal text with no terminator, so INT_MAX gives
    // the ten bytes "2147483647".
    const Case cases[] = {
        {"record", [](FileOutputStream& s) { s.writeLine("abc"); }, "abc\n"},
        {"empty record", [](FileOutputStream& s) { s.writeLine(""); }, "\n"},
        {"CR LF text keeps its CR and gains one LF",
         [](FileOutputStream& s) { s.writeLine("Wrapper Service Started.\r\n"); }, "Wrapper Service Started.\r\n\n"},
        {"ctime-style text", [](FileOutputStream& s) { s.writeLine("Mon Jan 05 03:00:00 2026\n"); },
         "Mon Jan 05 03:00:00 2026\n\n"},
        {"negative number", [](FileOutputStream& s) { s.write(std::int32_t{-42}); }, "-42"},
        {"zero", [](FileOutputStream& s) { s.write(std::int32_t{0}); }, "0"},
        {"largest number", [](FileOutputStream& s) { s.write(std::int32_t{INT_MAX}); }, "2147483647"},
        {"one character", [](FileOutputStream& s) { s.write('\n'); }, "\n"},
        {"text", [](FileOutputStream& s) { s.write(std::string("a\r\nb")); }, "a\r\nb"},
        {"bytes with a NUL", [](FileOutputStream& s) { s.write("x\0y", 3); }, std::string("x\0y", 3)},
        {"zero-length write leaves the stream usable",
         [](FileOutputStream& s) {
             // A count of 0 writes nothing, and the writeLine after it must still work.
             s.write("ignored", 0);
             s.writeLine("after");
         },
         "after\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.action), c.bytes) << c.name;
}

TEST(FileOutputStream, TruncatesAnExistingFileAndCreatesAMissingOne)
{
    TempDir dir("fos");
    std::string existing = dir.file("existing.log");
    writeFile(existing, "old contents that must go");
    // Opening alone empties the file, before any write or flush.
    FileOutputStream truncating(existing);
    EXPECT_EQ(readFile(existing), "");

    std::string fresh = dir.file("fresh.log");
    FileOutputStream creating(fresh);
    EXPECT_TRUE(exists(fresh));
    EXPECT_EQ(readFile(fresh), "");
}

TEST(FileOutputStream, MissingDirectoryStaysSilent)
{
    TempDir dir("fos");
    // The parent directory does not exist, so the file cannot be made. Every call below must still
    // return without throwing, and no file may appear.
    std::string path = dir.file("no-such-dir\\out.log");
    {
        FileOutputStream stream(path);
        EXPECT_NO_THROW({
            stream.writeLine("lost");
            stream.write(std::string("lost"));
            stream.write('x');
            stream.write(std::int32_t{7});
            stream.write("lost", 4);
            stream.flush();
            stream.close();
        });
    }
    EXPECT_FALSE(exists(path));
}

TEST(FileOutputStream, AnotherProcessReadsWhatWasFlushedWhileOpen)
{
    TempDir dir("fos");
    std::string path = dir.file("shared.log");
    FileOutputStream stream(path);
    stream.writeLine("first");
    stream.flush();
    stream.writeLine("buffered");

    // filecat.exe, taken from the test program's directory, reads the file while this stream holds
    // it open. It must see only the flushed line, not the one still buffered.
    RunResult reader = run(widen("\"" + programDirectory() + "filecat.exe\" \"" + path + "\""));
    EXPECT_EQ(reader.exitCode, 0u);
    EXPECT_EQ(reader.out, "first\n");
    stream.close();
    EXPECT_EQ(readFile(path), "first\nbuffered\n");
}

TEST(FileOutputStream, OthersMayOpenTheFileForWritingToo)
{
    TempDir dir("fos");
    std::string path = dir.file("shared.log");
    FileOutputStream stream(path);
    // This open, with write access and read and write sharing, succeeds only if the stream's own
    // handle admits other writers.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
}

TEST(FileOutputStream, EveryWriteAfterCloseThrowsInEachOfItsTypes)
{
    TempDir dir("fos");
    FileOutputStream stream(dir.file("closed.log"));
    stream.close();

    const std::function<void()> writes[] = {
        [&] { stream.write("abc", 3); },
        [&] { stream.write(std::string("abc")); },
        [&] { stream.write('a'); },
        [&] { stream.write(std::int32_t{1}); },
        [&] { stream.writeLine("abc"); },
    };
    // Each write runs three times: once to check the message, then to show that the exception is
    // also a VornUtils::Exception and a std::exception.
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "no exception";
        } catch (const VornIO::IOException& e) {
            EXPECT_EQ(e.message, "File Out Pointer Not INIT.");
        }
        EXPECT_THROW(write(), VornUtils::Exception);
        EXPECT_THROW(write(), std::exception);
    }
    // After close, flush and a second close do not throw, and queryFlag stays false.
    EXPECT_NO_THROW(stream.flush());
    EXPECT_NO_THROW(stream.close());
    EXPECT_FALSE(stream.queryFlag());
}

TEST(FileOutputStream, CloseWritesOutUnflushedBytesAndDestructionCloses)
{
    TempDir dir("fos");
    std::string closed = dir.file("closed.log");
    FileOutputStream stream(closed);
    stream.writeLine("kept");
    // queryFlag is also false after a successful write.
    EXPECT_FALSE(stream.queryFlag());
    stream.close();
    EXPECT_EQ(readFile(closed), "kept\n");

    std::string destroyed = dir.file("destroyed.log");
    {
        FileOutputStream scoped(destroyed);
        scoped.writeLine("kept too");
    }
    EXPECT_EQ(readFile(destroyed), "kept too\n");
    // Closed means released: the file can be deleted at once.
    EXPECT_TRUE(DeleteFileA(destroyed.c_str()));
}

TEST(Exceptions, CopiesCarryTheirOwnMessage)
{
    VornIO::IOException original("File Out Pointer Not INIT.");
    VornIO::IOException copy(original);
    original.message = "changed";
    EXPECT_EQ(copy.message, "File Out Pointer Not INIT.");
    // The copy keeps its own message, and what() gives the default std::exception text rather than
    // the message.
    EXPECT_STREQ(copy.what(), std::exception().what());
}
