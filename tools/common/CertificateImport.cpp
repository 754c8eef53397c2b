#include "tools/common/CertificateImport.h"

#include "tools/common/AnsiText.h"
#include "tools/common/CommandRunner.h"
#include "tools/common/Console.h"
#include "tools/common/Fingerprint.h"

#include <windows.h>

namespace {

// Gone, or never there; a file that stays would hand on an earlier run's certificate.
bool removeOlderFile(const CStringW& path)
{
    if (DeleteFileW(path.GetString()))
        return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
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

    CStringW pfx2crt;
    pfx2crt.Format(L"openssl pkcs12 -in %s -out %s.crt -nodes -nokeys -passin pass:%s", certfile.GetString(),
                   certfile.GetString(), pass.GetString());
    runCommand(pfx2crt.GetString());

    CStringW openssl;
    openssl.Format(L"openssl x509 -fingerprint -noout -in %s.crt", certfile.GetString());
    CStringW certsid = ansiToWide(runCommand(openssl.GetString()));
    result.fingerprint = extractFingerprint(certsid);
    return result;
}
