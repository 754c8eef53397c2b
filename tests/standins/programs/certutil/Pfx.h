#pragma once

#include "common/CertStore.h"

#include <string>

namespace standins {

enum class PfxOutcome { Read, WrongPassword, BadFile, CannotRun };

// Opens the PFX file with the password for real, through openssl, and gives its certificate's
// SHA-1 thumbprint and common name. `failure` tells why when openssl could not be run at all.
PfxOutcome readPfx(const std::wstring& file, const std::wstring& password, StoredCertificate& certificate,
                   std::string& failure);

} // namespace standins
