/*
 * Holds the exact texts, CR LF line ends included, that the tests expect from certutil and netsh,
 * as inline constants and small builders shared by every test that includes this header.
 */
#pragma once

#include <cctype>
#include <string>

// What the certutil and netsh stand-ins print for the commands the tools give them, written out
// here independently of the stand-ins' own code. The certutil texts are for a certificate whose
// common name is "localhost".
namespace standintext {

// The already-in-store text differs from this one only in its first line.
inline const std::string certutilAdded = "Certificate \"localhost\" added to store.\r\n"
                                         "\r\n"
                                         "CertUtil: -importPFX command completed successfully.\r\n";
inline const std::string certutilAlreadyInStore = "Certificate \"localhost\" already in store.\r\n"
                                                  "\r\n"
                                                  "CertUtil: -importPFX command completed successfully.\r\n";
// Each certutil failure prints two lines: the failing code with its name, then the system's
// message for it.
inline const std::string certutilWrongPassword =
    "CertUtil: -importPFX command FAILED: 0x80070056 (WIN32: 86 ERROR_INVALID_PASSWORD)\r\n"
    "CertUtil: The specified network password is not correct.\r\n";
inline const std::string certutilNotAPfx =
    "CertUtil: -importPFX command FAILED: 0x80092002 (-2146885630 CRYPT_E_BAD_ENCODE)\r\n"
    "CertUtil: An error occurred during encode or decode operation.\r\n";
inline const std::string certutilNoFile =
    "CertUtil: -importPFX command FAILED: 0x80070002 (WIN32: 2 ERROR_FILE_NOT_FOUND)\r\n"
    "CertUtil: The system cannot find the file specified.\r\n";
inline const std::string certutilBadArguments =
    "CertUtil: -importPFX command FAILED: 0x80070057 (WIN32: 87 ERROR_INVALID_PARAMETER)\r\n"
    "CertUtil: The parameter is incorrect.\r\n";

// netsh texts start with an empty line and end with a blank one; failures give an error number and
// its system message between them.
inline const std::string netshAdded = "\r\nSSL Certificate successfully added\r\n\r\n";
inline const std::string netshDeleted = "\r\nSSL Certificate successfully deleted\r\n\r\n";
inline const std::string netshNoBinding = "\r\nSSL Certificate deletion failed, Error: 2\r\n"
                                          "The system cannot find the file specified.\r\n\r\n";
inline const std::string netshAlreadyBound = "\r\nSSL Certificate add failed, Error: 183\r\n"
                                             "Cannot create a file when that file already exists.\r\n\r\n";
inline const std::string netshNotInStore =
    "\r\nSSL Certificate add failed, Error: 1312\r\n"
    "A specified logon session does not exist. It may already have been terminated.\r\n\r\n";

// Given by add, delete and show alike when an endpoint's form is refused.
inline const std::string netshParameterIncorrect = "\r\nThe parameter is incorrect.\r\n\r\n";

// "netsh http show sslcert" output for the given binding blocks.
inline std::string shownBindings(const std::string& blocks = "")
{
    // The header, its dashed underline and a blank line, then the blocks as given; with no blocks
    // this is the listing of an empty store.
    return "\r\nSSL Certificate bindings:\r\n-------------------------\r\n\r\n" + blocks;
}

// What "show sslcert" for one endpoint prints when the endpoint has no binding.
inline const std::string netshShowNoBinding = shownBindings() + "The system cannot find the file specified.\r\n\r\n";

inline std::string lowerCase(std::string text)
{
    // Each char goes through unsigned char first, because passing a negative value other than EOF
    // to tolower is undefined; the text is changed in a copy.
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// netsh shows the hash in lower case, whatever case the add gave it in.
inline std::string shownBinding(bool hostName, const std::string& endpoint, const std::string& certhash,
                                const std::string& appid, const std::string& storeName)
{
    // hostName picks the first line's label, and storeName is printed as given, such as "(null)"
    // for an add without certstorename. The labels are padded so the colons line up, except in the
    // two long revocation lines, and the fields after the store name are the same in every block.
    return std::string(hostName ? "    Hostname:port                : " : "    IP:port                      : ") +
           endpoint + "\r\n" + "    Certificate Hash             : " + lowerCase(certhash) + "\r\n" +
           "    Application ID               : " + appid + "\r\n" +
           "    Certificate Store Name       : " + storeName + "\r\n" +
           "    Verify Client Certificate Revocation : Enabled\r\n"
           "    Verify Revocation Using Cached Client Certificate Only : Disabled\r\n"
           "    Usage Check                  : Enabled\r\n"
           "    Revocation Freshness Time    : 0\r\n"
           "    URL Retrieval Timeout        : 0\r\n"
           "    Ctl Identifier               : (null)\r\n"
           "    Ctl Store Name               : (null)\r\n"
           "    DS Mapper Usage              : Disabled\r\n"
           "    Negotiate Client Certificate : Disabled\r\n"
           "\r\n";
}

} // namespace standintext
