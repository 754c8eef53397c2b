#pragma once

#include <string>

// The fields of one "cert" value: output file@@certsid@@downpass[@@filetype].
struct CertificateLine {
    std::string outputFile;
    std::string certsid;
    std::string downpass;
    std::string filetype;
};

// False when the line has fewer than two "@@" separators, or a field that cannot stand where
// curl's command line puts it: a double quote in the output file; a blank, tab, double quote or
// one of \ / : * ? < > | in certsid or filetype.
bool parseCertificateLine(const std::string& line, CertificateLine& fields);

// The line as a refused one is logged: everything after its second "@@", where it has one, as
// "***"; the rest as written. Logs travel further than certs.conf.
std::string withoutPassword(const std::string& line);

// The certificate service's base URL, fixed at build time; it ends in a slash.
std::string defaultServerUrl();

// Every byte but A-Z a-z 0-9 - . _ ~ and "%" as %XX (upper-case hex). "%" stays, so that a
// value the site wrote already encoded goes out as it was.
std::string percentEncode(const std::string& value);

// The four query values percent-encoded: the service gets exactly what certs.conf says.
std::string requestUrl(const CertificateLine& fields, const std::string& clientid);

// A bare name: curl writes the file in its working directory, the program directory.
std::string errorFileName(const CertificateLine& fields);
