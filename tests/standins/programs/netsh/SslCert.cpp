#include "SslCert.h"

#include "common/CertStore.h"
#include "common/Files.h"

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

int result(const char* message, int exitCode)
{
    writeStdout(message);
    return exitCode;
}

} // namespace

int addSslCert(const Binding& binding)
{
    std::vector<Binding> bindings;
    std::vector<StoredCertificate> store;
    if (!loadBindings(bindings) || !loadCertStore(store))
        return result(addDenied, 1);
    for (const auto& existing : bindings)
        if (sameEndpoint(existing, binding))
            return result(addExists, 1);
    if (!findCertificate(store, binding.certhash))
        return result(addNoCertificate, 1);
    bindings.push_back(binding);
    if (!saveBindings(bindings))
        return result(addDenied, 1);
    return result(added, 0);
}

int deleteSslCert(const Binding& endpoint)
{
    std::vector<Binding> bindings;
    if (!loadBindings(bindings))
        return result(deleteDenied, 1);
    for (auto it = bindings.begin(); it != bindings.end(); ++it) {
        if (!sameEndpoint(*it, endpoint))
            continue;
        bindings.erase(it);
        return saveBindings(bindings) ? result(deleted, 0) : result(deleteDenied, 1);
    }
    return result(deleteMissing, 1);
}

int showSslCert(const Binding* endpoint)
{
    std::vector<Binding> bindings;
    if (!loadBindings(bindings))
        return result(showDenied, 1);
    std::string text = showHeader;
    for (const auto& b : bindings) {
        if (endpoint && !sameEndpoint(b, *endpoint))
            continue;
        text += (b.kind == "ipport" ? "    IP:port                      : " : "    Hostname:port                : ") +
                b.endpoint + "\r\n";
        text += "    Certificate Hash             : " + b.certhash + "\r\n";
        text += "    Application ID               : " + b.appid + "\r\n";
        text += "    Certificate Store Name       : " + (b.certstorename.empty() ? "(null)" : b.certstorename) +
                "\r\n\r\n";
    }
    return result(text.c_str(), 0);
}

} // namespace standins
