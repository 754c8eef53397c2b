#pragma once

#include <cstdint>
#include <string>

namespace VornIO {

// The slot order of these virtuals is part of the interface: keep it.
class OutputStream {
public:
    virtual ~OutputStream() {}
    virtual void write(const char* data, std::int32_t length) = 0;
    virtual void write(const std::string& text) = 0;
    virtual void write(char character) = 0;
    virtual void write(std::int32_t number) = 0;
    virtual void flush() {}
    virtual void writeLine(std::string text) = 0;
    virtual void close() {}
    virtual bool queryFlag() = 0;
};

} // namespace VornIO
