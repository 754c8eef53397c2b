#include "CertificateLine.h"

#include "FileUtil.h"

namespace {
const std::string separator = "@@";
}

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
    return true;
}

std::string defaultServerUrl() { return HALWATCH_SERVER_URL; }

std::string requestUrl(const CertificateLine& fields, const std::string& clientid)
{
    return defaultServerUrl() + "vornhub.qel?qelv=downloadcertauto&certsid=" + fields.certsid +
           "&downpass=" + fields.downpass + "&clientid=" + clientid + "&filetype=" + fields.filetype;
}

std::string errorFileName(const CertificateLine& fields)
{
    return "curlerrors_" + fields.certsid + "_" + fields.filetype + ".txt";
}
