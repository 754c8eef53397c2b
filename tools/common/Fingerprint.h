#pragma once

#include "CStringT.h"

// The certificate hash out of openssl's fingerprint output: what follows the first "=", without
// colons and line feeds, white space trimmed at both ends.
CStringW extractFingerprint(const CStringW& fingerprintOutput);

bool isHexDigit(wchar_t c);

// A SHA-1 thumbprint: exactly 40 hexadecimal digits, either case. Anything else came from a
// failed export or fingerprint run, and must not reach a binding.
bool isSha1Thumbprint(const CStringW& fingerprint);

// The two variable groups of the application id "{first-4455-6677-8899-last}".
struct ApplicationIdGroups {
    CStringW first;
    CStringW last;
};
ApplicationIdGroups applicationIdGroups(const CStringW& fingerprint);
