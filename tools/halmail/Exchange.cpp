#include "tools/halmail/Exchange.h"

#include "tools/common/CertificateImport.h"
#include "tools/common/CommandRunner.h"
#include "tools/common/Console.h"
#include "tools/common/LeadingStar.h"

bool enableForExchange(CStringW services, const CStringW& certfile, const CStringW& pass)
{
    takeLeadingStar(services);

    ImportedCertificate certificate = importAndFingerprint(certfile, pass);
    const CStringW& certsid = certificate.fingerprint;
    printWide(L"Thumbprint:%s\n", certsid.GetString());
    // psexe.bat is a batch file whose arguments cmd parses: a failed step's text (openssl's error,
    // the PFX path among it) must never reach it, and Exchange cannot use a certificate that is not
    // in the store.
    const CertificateCheck check = checkCertificate(certificate);
    if (check != CertificateCheck::Passed) {
        printWide(check == CertificateCheck::FailedImport ? L"ERROR Import! Exchange is left unchanged.\n"
                                                          : L"ERROR Fingerprint! Exchange is left unchanged.\n");
        return false;
    }

    CStringW newcert;
    newcert.Format(L"psexe.bat Enable-ExchangeCertificate -Thumbprint %s -Services %s -Force -ErrorAction Stop",
                   certsid.GetString(), services.GetString());
    ChildExit psexe;
    CStringA as = runCommand(newcert.GetString(), &psexe);
    printNarrow("Ret:%s\n", as.GetString());
    return psexe.succeeded();
}
