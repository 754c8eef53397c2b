/*
 * Keeps StoredCertificate records as lines of a state-directory file, each the thumbprint, a tab
 * and the name. loadCertStore and saveCertStore read and rewrite the whole list, so a caller loads
 * the vector, changes it, then saves it back.
 */
#include "CertStore.h"

#include "StateDir.h"
#include "Text.h"

namespace standins {

namespace {

const wchar_t storeFile[] = L"certstore.txt";

} // namespace

bool loadCertStore(std::vector<StoredCertificate>& certificates)
{
    certificates.clear();
    std::vector<std::string> lines;
    if (!readStateLines(storeFile, lines))
        return false;
    for (const auto& line : lines) {
        // Only the first tab splits, so a name keeps any later tabs; a line with no tab becomes a
        // thumbprint with an empty name.
        size_t tab = line.find('\t');
        certificates.push_back({line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
    }
    return true;
}

bool saveCertStore(const std::vector<StoredCertificate>& certificates)
{
    std::vector<std::string> lines;
    for (const auto& certificate : certificates)
        lines.push_back(certificate.thumbprint + "\t" + certificate.name);
    return writeStateLines(storeFile, lines);
}

// The pointer is into the caller's vector and stays valid only until that vector changes.
const StoredCertificate* findCertificate(const std::vector<StoredCertificate>& certificates,
                                         const std::string& thumbprint)
{
    for (const auto& certificate : certificates)
        if (equalsNoCase(fromUtf8(certificate.thumbprint), fromUtf8(thumbprint)))
            return &certificate;
    return nullptr;
}

} // namespace standins
