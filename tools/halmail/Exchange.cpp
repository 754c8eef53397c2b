#include "tools/halmail/Exchange.h"

#include "tools/common/CertificateImport.h"
#include "tools/common/CommandRunner.h"
#include "tools/common/Console.h"
#include "tools/common/LeadingStar.h"

void enableForExchange(CStringW services, const CStringW& certfile, const CStringW& pass)
{
    takeLeadingStar(services);

    // A thumbprint that Exchange does not hold changes nothing there: the sequence goes on.
    CStringW certsid = importAndFingerprint(certfile, pass).fingerprint;
    printWide(L"Thumbprint:%s\n", certsid.GetString());

    CStringW newcert;
    newcert.Format(L"psexe.bat Enable-ExchangeCertificate -Thumbprint %s -Services %s -Force -ErrorAction Stop",
                   certsid.GetString(), services.GetString());
    CStringA as = runCommand(newcert.GetString());
    printNarrow("Ret:%s\n", as.GetString());
}
