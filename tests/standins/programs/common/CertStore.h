#pragma once

#include <string>
#include <vector>

namespace standins {

// The certutil stand-in's certificate store, which the netsh stand-in looks certificates up in.
struct StoredCertificate {
    std::string thumbprint; // SHA-1, upper-case hex without separators
    std::string name;       // the subject's common name, UTF-8
};

bool loadCertStore(std::vector<StoredCertificate>& certificates);
bool saveCertStore(const std::vector<StoredCertificate>& certificates);

// Thumbprints compare without regard to case, as Windows takes them.
const StoredCertificate* findCertificate(const std::vector<StoredCertificate>& certificates,
                                         const std::string& thumbprint);

} // namespace standins
