#pragma once

#include "CStringT.h"

// The certificate hash out of openssl's fingerprint output: what follows the first "=", without
// colons and line feeds, white space trimmed at both ends.
CStringW extractFingerprint(const CStringW& fingerprintOutput);

// The two variable groups of the application id "{first-4455-6677-8899-last}".
struct ApplicationIdGroups {
    CStringW first;
    CStringW last;
};
ApplicationIdGroups applicationIdGroups(const CStringW& fingerprint);
