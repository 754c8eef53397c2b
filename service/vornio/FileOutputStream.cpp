/*
 * Writes the service log through one owned std::ofstream, opened in the constructor in binary mode
 * and truncated. Every write goes through open(), which throws IOException once close() has
 * released the stream. flush and close return quietly when there is no stream, and they swallow
 * any exception the stream raises.
 */
#include "vornio/FileOutputStream.h"
#include "vornio/IOException.h"

namespace VornIO {

namespace {
const char* const notInitialised = "File Out Pointer Not INIT.";
}

// The run time's fopen shares the file for reading and writing, so the log
// can be read while the service holds it.
FileOutputStream::FileOutputStream(const std::string& path)
    : stream(new std::ofstream(path, std::ios::out | std::ios::binary | std::ios::trunc)), path(path) {}

// Destruction closes, so deleting the object without calling close() still ends its file.
FileOutputStream::~FileOutputStream() { close(); }

std::ofstream& FileOutputStream::open()
{
    if (!stream)
        throw IOException(notInitialised);
    return *stream;
}

void FileOutputStream::write(const char* data, std::int32_t length) { open().write(data, length); }

void FileOutputStream::write(const std::string& text) { open() << text; }

void FileOutputStream::write(char character) { open() << character; }

void FileOutputStream::write(std::int32_t number) { open() << number; }

void FileOutputStream::flush()
{
    if (!stream)
        return;
    try {
        stream->flush();
    } catch (...) {
    }
}

void FileOutputStream::writeLine(std::string text) { open() << text << '\n'; }

void FileOutputStream::close()
{
    if (!stream)
        return;
    try {
        stream->close();
    } catch (...) {
    }
    // Released after closing, so later writes throw and a second close() returns at once.
    stream.reset();
}

bool FileOutputStream::queryFlag() { return false; }

} // namespace VornIO
