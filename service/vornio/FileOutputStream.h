/*
 * Declares the file-backed OutputStream used as the service log. It owns its std::ofstream through
 * a unique_ptr and forbids copying, so exactly one object ever closes a given stream.
 */
#pragma once

#include "vornio/OutputStream.h"

#include <fstream>
#include <memory>

namespace VornIO {

// A log file opened once; a stream that failed to open swallows writes silently.
class FileOutputStream : public OutputStream {
public:
    explicit FileOutputStream(const std::string& path);
    ~FileOutputStream() override;

    FileOutputStream(const FileOutputStream&) = delete;
    FileOutputStream& operator=(const FileOutputStream&) = delete;

    void write(const char* data, std::int32_t length) override;
    void write(const std::string& text) override;
    void write(char character) override;
    void write(std::int32_t number) override;
    void flush() override;
    void writeLine(std::string text) override;
    void close() override;
    bool queryFlag() override;

private:
    // Returns the live stream, or throws IOException when close() has released it; every write
    // method depends on this check.
    std::ofstream& open();

    std::unique_ptr<std::ofstream> stream;
    std::string path;
};

} // namespace VornIO
