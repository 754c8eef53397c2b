/*
 * Parses openssl's fingerprint output, checks it as a SHA-1 hex thumbprint, and cuts the two
 * application-id groups out of it.
 */
#include "tools/common/Fingerprint.h"

CStringW extractFingerprint(const CStringW& fingerprintOutput)
{
    // Without an "=" the position counts as -1 and the whole text stays.
    CStringW fingerprint = fingerprintOutput.Mid(fingerprintOutput.Find(L"=") + 1);
    fingerprint.Remove(L':');
    // For example, "SHA1 Fingerprint=AB:CD:EF\n" becomes "ABCDEF".
    fingerprint.Remove(L'\n');
    fingerprint.Trim();
    return fingerprint;
}

bool isHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool isSha1Thumbprint(const CStringW& fingerprint)
{
    if (fingerprint.GetLength() != 40)
        return false;
    for (int i = 0; i < fingerprint.GetLength(); ++i)
        if (!isHexDigit(fingerprint.GetString()[i]))
            return false;
    return true;
}

ApplicationIdGroups applicationIdGroups(const CStringW& fingerprint)
{
    // The groups overlap: last is characters 0 to 11 and first is characters 10 to 17, so
    // characters 10 and 11 appear in both.
    return {fingerprint.Mid(10, 8), fingerprint.Mid(0, 12)};
}
