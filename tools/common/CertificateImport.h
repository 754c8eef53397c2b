#pragma once

#include "CStringT.h"

struct ImportedCertificate {
    bool imported = false; // certutil ended with exit code 0
    CStringW fingerprint;
};

// Imports the PFX with certutil (printing certutil's answer), exports the certificate that goes with
// its key beside it as certfile + ".crt" with openssl (after removing an older such file, named as openssl reads the
// quotes of certfile), and gives the fingerprint that openssl reads from that file: the empty text
// when an older file is there and cannot be removed, as openssl could not write over it either.
ImportedCertificate importAndFingerprint(const CStringW& certfile, const CStringW& pass);

// The tools' two checks, in the order they are made: a certificate that fails either must reach
// neither netsh nor Exchange.
enum class CertificateCheck { Passed, BadFingerprint, FailedImport };
CertificateCheck checkCertificate(const ImportedCertificate& certificate);
