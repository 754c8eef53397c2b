#include "SslCert.h"

#include "common/CertStore.h"
#include "common/Files.h"
#include "common/StateDir.h"
#include "common/Text.h"

#include <cctype>

namespace standins {

namespace {

// netsh sets its messages between blank lines; the stand-in always uses one before and one after.
const char added[] = "\r\nSSL Certificate successfully added\r\n\r\n";
const char addExists[] = "\r\nSSL Certificate add failed, Error: 183\r\n"
                         "Cannot create a file when that file already exists.\r\n\r\n";
const char addNoCertificate[] = "\r\nSSL Certificate add failed, Error: 1312\r\n"
                                "A specified logon session does not exist. It may already have been terminated.\r\n\r\n";
const char addDenied[] = "\r\nSSL Certificate add failed, Error: 5\r\nAccess is denied.\r\n\r\n";
const char deleted[] = "\r\nSSL Certificate successfully deleted\r\n\r\n";
const char deleteMissing[] = "\r\nSSL Certificate deletion failed, Error: 2\r\n"
                             "The system cannot find the file specified.\r\n\r\n";
const char deleteDenied[] = "\r\nSSL Certificate deletion failed, Error: 5\r\nAccess is denied.\r\n\r\n";
const char showDenied[] = "\r\nSSL Certificate show failed, Error: 5\r\nAccess is denied.\r\n\r\n";
const char showHeader[] = "\r\nSSL Certificate bindings:\r\n-------------------------\r\n\r\n";
// Has no leading blank line, because it follows showHeader, which already ends with one.
const char showMissing[] = "The system cannot find the file specified.\r\n\r\n";
const char parameterIncorrect[] = "\r\nThe parameter is incorrect.\r\n\r\n";

// Thumbprints, a line each, of certificates in the store whose private key the system cannot use
// (a test writes them): netsh refuses to bind those as it refuses one not in the store.
const wchar_t unusableKeysFile[] = L"unusable-keys.txt";

// Writes the message and hands back exitCode, so each outcome fits on one return statement.
int result(const char* message, int exitCode)
{
    writeStdout(message);
    return exitCode;
}

// A list file that cannot be read means no key counts as unusable. Matching ignores case, so a
// listed "AB12" matches a certhash of "ab12".
bool keyUnusable(const std::string& certhash)
{
    std::vector<std::string> lines;
    if (!readStateLines(unusableKeysFile, lines))
        return false;
    for (const auto& line : lines)
        if (equalsNoCase(fromUtf8(line), fromUtf8(certhash)))
            return true;
    return false;
}

std::string lowerCase(std::string text)
{
    // The cast to unsigned char keeps UTF-8 bytes above 0x7F from reaching tolower as negative
    // values, which would be undefined.
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The settings that netsh shows for a binding added with none but the endpoint, hash, application
// id and store.
std::string shownBlock(const Binding& b)
{
    // Only the first label depends on kind; any kind other than "ipport" is labelled
    // Hostname:port.
    std::string text = (b.kind == "ipport" ? "    IP:port                      : " : "    Hostname:port                : ") +
                       b.endpoint + "\r\n";
    // The hash is shown in lower case whatever case it was added in: "AB12" is shown as "ab12".
    text += "    Certificate Hash             : " + lowerCase(b.certhash) + "\r\n";
    text += "    Application ID               : " + b.appid + "\r\n";
    text += "    Certificate Store Name       : " + (b.certstorename.empty() ? "(null)" : b.certstorename) + "\r\n";
    text += "    Verify Client Certificate Revocation : Enabled\r\n"
            "    Verify Revocation Using Cached Client Certificate Only : Disabled\r\n"
            "    Usage Check                  : Enabled\r\n"
            "    Revocation Freshness Time    : 0\r\n"
            "    URL Retrieval Timeout        : 0\r\n"
            "    Ctl Identifier               : (null)\r\n"
            "    Ctl Store Name               : (null)\r\n"
            "    DS Mapper Usage              : Disabled\r\n"
            "    Negotiate Client Certificate : Disabled\r\n"
            "\r\n";
    return text;
}

} // namespace

int addSslCert(const Binding& binding)
{
    std::vector<Binding> bindings;
    std::vector<StoredCertificate> store;
    // If either file fails to load, add reports access denied before any other check.
    if (!loadBindings(bindings) || !loadCertStore(store))
        return result(addDenied, 1);
    // The duplicate check comes before the certificate check, so re-adding an existing endpoint
    // with an unknown hash reports error 183, not 1312.
    for (const auto& existing : bindings)
        if (sameEndpoint(existing, binding))
            return result(addExists, 1);
    // A hash missing from the store and a listed unusable key get the same message.
    if (!findCertificate(store, binding.certhash) || keyUnusable(binding.certhash))
        return result(addNoCertificate, 1);
    bindings.push_back(binding);
    // A failed save reports access denied, and the new binding is not kept.
    if (!saveBindings(bindings))
        return result(addDenied, 1);
    return result(added, 0);
}

int deleteSslCert(const Binding& endpoint)
{
    std::vector<Binding> bindings;
    if (!loadBindings(bindings))
        return result(deleteDenied, 1);
    // Only the first matching binding is removed. erase invalidates the iterator, so the loop
    // returns at once rather than continuing.
    for (auto it = bindings.begin(); it != bindings.end(); ++it) {
        if (!sameEndpoint(*it, endpoint))
            continue;
        bindings.erase(it);
        return saveBindings(bindings) ? result(deleted, 0) : result(deleteDenied, 1);
    }
    // Reached only when no binding matches the endpoint.
    return result(deleteMissing, 1);
}

int showSslCert(const Binding* endpoint)
{
    std::vector<Binding> bindings;
    if (!loadBindings(bindings))
        return result(showDenied, 1);
    // The header is always printed: an empty list with no filter prints only the header and exits
    // 0.
    std::string text = showHeader;
    bool shown = false;
    for (const auto& b : bindings) {
        if (endpoint && !sameEndpoint(b, *endpoint))
            continue;
        text += shownBlock(b);
        shown = true;
    }
    // A filter that matched nothing prints the header, then the not-found line, and exits 1.
    if (endpoint && !shown)
        return result((text + showMissing).c_str(), 1);
    return result(text.c_str(), 0);
}

int refuseParameter()
{
    return result(parameterIncorrect, 1);
}

} // namespace standins
