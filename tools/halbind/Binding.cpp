#include "tools/halbind/Binding.h"

#include "tools/common/AnsiText.h"
#include "tools/common/CertificateImport.h"
#include "tools/common/CommandRunner.h"
#include "tools/common/Console.h"
#include "tools/common/Fingerprint.h"
#include "tools/common/LeadingStar.h"

bool bindCertificate(CStringW ipport, const CStringW& certfile, const CStringW& pass)
{
    // "*host:port" binds by server name.
    bool hostNameMode = takeLeadingStar(ipport);

    ImportedCertificate certificate = importAndFingerprint(certfile, pass);
    const CStringW& certsid = certificate.fingerprint;
    // Either way the delete would succeed and the add be refused, leaving the endpoint with no
    // binding: netsh binds only a certificate that is in the store.
    const CertificateCheck check = checkCertificate(certificate);
    if (check != CertificateCheck::Passed) {
        printNarrow("HASH:%s\n", toThreadAnsi(certsid).GetString());
        printWide(check == CertificateCheck::FailedImport ? L"ERROR Import! The binding is left unchanged.\n"
                                                          : L"ERROR Fingerprint! The binding is left unchanged.\n");
        return false;
    }
    ApplicationIdGroups appid = applicationIdGroups(certsid);

    CStringW delcert, newcert;
    if (hostNameMode) {
        delcert.Format(L"netsh http delete sslcert hostnameport=%s", ipport.GetString());
        newcert.Format(L"netsh http add sslcert hostnameport=%s certhash=%s appid={%s-4455-6677-8899-%s} "
                       L"certstorename=MY",
                       ipport.GetString(), certsid.GetString(), appid.first.GetString(), appid.last.GetString());
    } else {
        delcert.Format(L"netsh http delete sslcert ipport=%s", ipport.GetString());
        newcert.Format(L"netsh http add sslcert ipport=%s certhash=%s appid={%s-4455-6677-8899-%s}",
                       ipport.GetString(), certsid.GetString(), appid.first.GetString(), appid.last.GetString());
    }
    // The add runs whatever the delete reported.
    CStringA ds = runCommand(delcert.GetString());
    CStringA as = runCommand(newcert.GetString());
    printNarrow("HASH:%s\n%s\n%s", toThreadAnsi(certsid).GetString(), ds.GetString(), as.GetString());
    return true;
}
