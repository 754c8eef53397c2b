#include "tools/common/Fingerprint.h"

CStringW extractFingerprint(const CStringW& fingerprintOutput)
{
    // Without an "=" the position counts as -1 and the whole text stays.
    CStringW fingerprint = fingerprintOutput.Mid(fingerprintOutput.Find(L"=") + 1);
    fingerprint.Remove(L':');
    fingerprint.Remove(L'\n');
    fingerprint.Trim();
    return fingerprint;
}

ApplicationIdGroups applicationIdGroups(const CStringW& fingerprint)
{
    return {fingerprint.Mid(10, 8), fingerprint.Mid(0, 12)};
}
