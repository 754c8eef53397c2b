#include "Config.h"

#include "FileUtil.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace {

constexpr std::string::size_type maxLineLength = 1023;

// Binary, so that every byte but a line end's carriage return reaches the line unchanged
// (text mode would also stop at a Ctrl-Z). A line beyond maxLineLength characters comes back
// empty with tooLong set: a cut setting would name another file or value.
bool readLine(std::istream& in, std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    bool any = false;
    char c;
    while (in.get(c)) {
        any = true;
        if (c == '\n') {
            if (!tooLong && !line.empty() && line.back() == '\r')
                line.pop_back();
            break;
        }
        // One more than the limit, to tell a carriage return before the line feed from text.
        if (line.size() <= maxLineLength)
            line.push_back(c);
        else
            tooLong = true;
    }
    if (line.size() > maxLineLength)
        tooLong = true;
    if (tooLong)
        line.clear();
    return any;
}

// Several Windows editors start a UTF-8 file with its byte-order mark: not part of the first key.
std::istringstream linesOf(const std::string& bytes)
{
    static const std::string utf8Mark = "\xEF\xBB\xBF";
    const bool marked = bytes.compare(0, utf8Mark.size(), utf8Mark) == 0;
    return std::istringstream(marked ? bytes.substr(utf8Mark.size()) : bytes);
}

// Decimal after optional white space and sign; no digits read as 0; out of range saturates.
std::int32_t readNumber(const std::string& value)
{
    long long number = std::strtoll(value.c_str(), nullptr, 10);
    if (number > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (number < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(number);
}

} // namespace

bool isUtf16(const std::string& bytes)
{
    return bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
}

bool intervalPassed(std::int64_t passTime, std::int64_t lastRun, std::int32_t intv)
{
    return passTime - lastRun >= static_cast<std::int64_t>(intv);
}

bool readConfigFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool parsePassConfig(const std::string& bytes, std::int64_t passTime, std::int64_t lastRun, PassConfig& config)
{
    std::istringstream file = linesOf(bytes);
    std::string line;
    bool tooLong;
    while (readLine(file, line, tooLong)) {
        if (tooLong) {
            ++config.longLines;
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::string::size_type equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        trimSpaces(key);
        trimSpaces(value);
        if (key == "intv") {
            config.intv = readNumber(value);
            if (config.intv < minimumInterval || !intervalPassed(passTime, lastRun, config.intv))
                return false;
        } else if (key == "cert") {
            config.certs.push_back(value);
        } else if (key == "clientid") {
            config.clientid = value;
        } else if (key == "reload") {
            config.reload = value;
        }
    }
    return true;
}

int countLongLines(const std::string& bytes)
{
    std::istringstream file = linesOf(bytes);
    int longLines = 0;
    std::string line;
    bool tooLong;
    while (readLine(file, line, tooLong))
        if (tooLong)
            ++longLines;
    return longLines;
}
