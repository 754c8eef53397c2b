#include "CurlCheck.h"

#include "ProgramDirectory.h"
#include "vornio/LogLine.h"

#include <fstream>

namespace {
const char* const cannotOpen = "\tCan not open error file!\r\n";
const char* const fileFail = "\tERROR File Fail!\r\n";
const char* const errorMarker = "curl:";
} // namespace

bool checkCurlErrorFile(const std::string& name)
{
    const std::string path = getProgramDirectory() + name;
    std::ifstream stream(path);
    try {
        if (!stream.is_open()) {
            logLine("\t" + path);
            logLine(cannotOpen);
            return true;
        }
        // A read error must not pass for the end of a clean file.
        stream.exceptions(std::ios::badbit);
        char line[4096];
        while (!stream.eof()) {
            stream.getline(line, sizeof line);
            // A longer line filled the buffer: its rest is read as further lines.
            if (stream.fail() && !stream.eof())
                stream.clear();
            const std::string text(line);
            logLine(text);
            logLine("\r\n");
            if (text.find(errorMarker) != std::string::npos)
                return true;
        }
        return false;
    } catch (...) {
        logLine(fileFail);
        return true;
    }
}
