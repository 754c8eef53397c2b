#include "CertificateLine.h"

#include "FileUtil.h"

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

} // namespace

bool parseCertificateLine(const std::string& line, CertificateLine& fields)
{
    std::string::size_type first = line.find(separator);
    if (first == std::string::npos)
        return false;
    std::string::size_type second = line.find(separator, first + separator.size());
    if (second == std::string::npos)
        return false;
    std::string::size_type third = line.find(separator, second + separator.size());

    fields.outputFile = line.substr(0, first);
    fields.certsid = line.substr(first + separator.size(), second - first - separator.size());
    if (third == std::string::npos) {
        fields.downpass = line.substr(second + separator.size());
        fields.filetype.clear();
    } else {
        fields.downpass = line.substr(second + separator.size(), third - second - separator.size());
        fields.filetype = line.substr(third + separator.size());
    }
    trimSpaces(fields.outputFile);
    trimSpaces(fields.certsid);
    trimSpaces(fields.downpass);
    trimSpaces(fields.filetype);
    return fitsQuotes(fields.outputFile) && fitsErrorFileName(fields.certsid) && fitsErrorFileName(fields.filetype);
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
