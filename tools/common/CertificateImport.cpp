#include "tools/common/CertificateImport.h"

#include "tools/common/AnsiText.h"
#include "tools/common/CommandRunner.h"
#include "tools/common/Console.h"
#include "tools/common/Fingerprint.h"

#include <windows.h>

CStringW importAndFingerprint(const CStringW& certfile, const CStringW& pass)
{
    CStringW importcrt;
    importcrt.Format(L"certutil -p %s -f -importPFX %s", pass.GetString(), certfile.GetString());
    CStringA cu = runCommand(importcrt.GetString());
    printNarrow("CertUtil: %s\n", cu.GetString());

    // A certificate file left by an earlier run would hand on that run's fingerprint when this
    // export fails.
    CStringW crtfile;
    crtfile.Format(L"%s.crt", certfile.GetString());
    DeleteFileW(crtfile.GetString());

    CStringW pfx2crt;
    pfx2crt.Format(L"openssl pkcs12 -in %s -out %s.crt -nodes -nokeys -passin pass:%s", certfile.GetString(),
                   certfile.GetString(), pass.GetString());
    runCommand(pfx2crt.GetString());

    CStringW openssl;
    openssl.Format(L"openssl x509 -fingerprint -noout -in %s.crt", certfile.GetString());
    CStringW certsid = ansiToWide(runCommand(openssl.GetString()));
    return extractFingerprint(certsid);
}
