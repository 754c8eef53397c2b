#include "tools/common/CertificateImport.h"

#include "tools/common/AnsiText.h"
#include "tools/common/ChildArgument.h"
#include "tools/common/CommandRunner.h"
#include "tools/common/Console.h"
#include "tools/common/Fingerprint.h"

#include <windows.h>

namespace {

// False only when an older file stays, which would hand on an earlier run's certificate. The file
// is the one openssl writes and reads: crtfile with its quotes taken away as openssl's run time
// takes them. Text that splits into several arguments names no such file, and the file of its
// first word may not be ours.
bool removeOlderFile(const CStringW& crtfile)
{
    const std::optional<std::wstring> path = soleArgument(crtfile.GetString());
    if (!path || DeleteFileW(path->c_str()))
        return true;
    // Not found, or a name no file can have: nothing is there to hand on.
    return GetFileAttributesW(path->c_str()) == INVALID_FILE_ATTRIBUTES;
}

} // namespace

ImportedCertificate importAndFingerprint(const CStringW& certfile, const CStringW& pass)
{
    ImportedCertificate result;
    CStringW importcrt;
    importcrt.Format(L"certutil -p %s -f -importPFX %s", pass.GetString(), certfile.GetString());
    ChildExit certutil;
    CStringA cu = runCommand(importcrt.GetString(), &certutil);
    printNarrow("CertUtil: %s\n", cu.GetString());
    result.imported = certutil.succeeded();

    // A certificate file left by an earlier run would hand on that run's fingerprint when this
    // export fails.
    CStringW crtfile;
    crtfile.Format(L"%s.crt", certfile.GetString());
    if (!removeOlderFile(crtfile))
        return result;

    // The key's certificate alone: openssl keeps the PFX's order of bags, and some exports list a CA
    // first, which the fingerprint would then be taken from.
    CStringW pfx2crt;
    pfx2crt.Format(L"openssl pkcs12 -in %s -out %s.crt -clcerts -nodes -nokeys -passin pass:%s", certfile.GetString(),
                   certfile.GetString(), pass.GetString());
    runCommand(pfx2crt.GetString());

    CStringW openssl;
    openssl.Format(L"openssl x509 -fingerprint -noout -in %s.crt", certfile.GetString());
    CStringW certsid = ansiToWide(runCommand(openssl.GetString()));
    result.fingerprint = extractFingerprint(certsid);
    return result;
}

CertificateCheck checkCertificate(const ImportedCertificate& certificate)
{
    if (!isSha1Thumbprint(certificate.fingerprint))
        return CertificateCheck::BadFingerprint;
    return certificate.imported ? CertificateCheck::Passed : CertificateCheck::FailedImport;
}
