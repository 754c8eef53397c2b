#pragma once

#include <string>

// The fields of one "cert" value: output file@@certsid@@downpass[@@filetype].
struct CertificateLine {
    std::string outputFile;
    std::string certsid;
    std::string downpass;
    std::string filetype;
};

// False when the line has fewer than two "@@" separators.
bool parseCertificateLine(const std::string& line, CertificateLine& fields);

// The certificate service's base URL, fixed at build time; it ends in a slash.
std::string defaultServerUrl();

// Values go in as they are: the service expects them unescaped.
std::string requestUrl(const CertificateLine& fields, const std::string& clientid);

// A bare name: curl writes the file in its working directory, the program directory.
std::string errorFileName(const CertificateLine& fields);
