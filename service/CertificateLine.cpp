#include "CertificateLine.h"

#include "FileUtil.h"

#include <algorithm>

namespace {

const std::string separator = "@@";

// certsid and filetype name the error file, which stands unquoted on curl's command line: a
// blank or a tab would split it into further curl options; the other characters cannot stand
// in a file name.
bool fitsErrorFileName(const std::string& field)
{
    return field.find_first_of(" \t\"\\/:*?<>|") == std::string::npos;
}

// The output file stands in double quotes; one of its own would end them.
bool fitsQuotes(const std::string& field) { return field.find('"') == std::string::npos; }

bool unreservedOrPercent(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '%';
}

// Where the first three fields lie: each from its start up to its end, where its separator
// (or, for downpass without a third separator, the line's end) begins.
struct Fields {
    std::string::size_type outputEnd, certsidStart, certsidEnd, downpassStart, downpassEnd;
};

// False without a second separator.
bool findFields(const std::string& line, Fields& at)
{
    at.outputEnd = line.find(separator);
    if (at.outputEnd == std::string::npos)
        return false;
    at.certsidStart = at.outputEnd + separator.size();
    at.certsidEnd = line.find(separator, at.certsidStart);
    if (at.certsidEnd == std::string::npos)
        return false;
    at.downpassStart = at.certsidEnd + separator.size();
    at.downpassEnd = std::min(line.find(separator, at.downpassStart), line.size());
    return true;
}

} // namespace

bool parseCertificateLine(const std::string& line, CertificateLine& fields)
{
    Fields at;
    if (!findFields(line, at))
        return false;
    fields.outputFile = line.substr(0, at.outputEnd);
    fields.certsid = line.substr(at.certsidStart, at.certsidEnd - at.certsidStart);
    fields.downpass = line.substr(at.downpassStart, at.downpassEnd - at.downpassStart);
    fields.filetype = at.downpassEnd < line.size() ? line.substr(at.downpassEnd + separator.size()) : std::string();
    trimSpaces(fields.outputFile);
    trimSpaces(fields.certsid);
    trimSpaces(fields.downpass);
    trimSpaces(fields.filetype);
    return fitsQuotes(fields.outputFile) && fitsErrorFileName(fields.certsid) && fitsErrorFileName(fields.filetype);
}

std::string withoutPassword(const std::string& line)
{
    Fields at;
    if (!findFields(line, at))
        return line;
    // A password may itself hold "@@": where it ends cannot be told.
    return line.substr(0, at.downpassStart) + "***";
}

std::string percentEncode(const std::string& value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : value) {
        if (unreservedOrPercent(c)) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(hex[c >> 4]);
            encoded.push_back(hex[c & 0x0F]);
        }
    }
    return encoded;
}

std::string defaultServerUrl() { return HALWATCH_SERVER_URL; }

std::string requestUrl(const CertificateLine& fields, const std::string& clientid)
{
    return defaultServerUrl() + "vornhub.qel?qelv=downloadcertauto&certsid=" + percentEncode(fields.certsid) +
           "&downpass=" + percentEncode(fields.downpass) + "&clientid=" + percentEncode(clientid) +
           "&filetype=" + percentEncode(fields.filetype);
}

std::string errorFileName(const CertificateLine& fields)
{
    return "curlerrors_" + fields.certsid + "_" + fields.filetype + ".txt";
}
