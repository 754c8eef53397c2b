#include "tools/halbind/Binding.h"

#include "tools/common/AnsiText.h"
#include "tools/common/CertificateImport.h"
#include "tools/common/CommandRunner.h"
#include "tools/common/Console.h"
#include "tools/common/Fingerprint.h"
#include "tools/common/LeadingStar.h"
#include "tools/halbind/ShownBinding.h"

#include <optional>

namespace {

const wchar_t* const earlierRestored = L"ERROR Add! The earlier binding is restored.\n";
const wchar_t* const noBindingLeft = L"ERROR Add! The endpoint has no binding.\n";
const wchar_t* const bindingUnchanged = L"ERROR Add! The binding is left unchanged.\n";

// What the endpoint was bound to before the delete; nothing when netsh showed no binding.
std::optional<ShownBinding> earlierBinding(const wchar_t* endpointKey, const CStringW& ipport)
{
    CStringW showcert;
    showcert.Format(L"netsh http show sslcert %s=%s", endpointKey, ipport.GetString());
    ChildExit netsh;
    CStringW shown = ansiToWide(runCommand(showcert.GetString(), &netsh));
    if (!netsh.succeeded())
        return std::nullopt;
    return readShownBinding(shown);
}

// store empty: netsh's own default.
CStringW addCommand(const wchar_t* endpointKey, const CStringW& ipport, const CStringW& certhash,
                    const CStringW& appid, const CStringW& store)
{
    CStringW storeOption, command;
    if (!store.IsEmpty())
        storeOption.Format(L" certstorename=%s", store.GetString());
    command.Format(L"netsh http add sslcert %s=%s certhash=%s appid=%s%s", endpointKey, ipport.GetString(),
                   certhash.GetString(), appid.GetString(), storeOption.GetString());
    return command;
}

// The add after a delete that succeeded was refused: the endpoint is unbound until this add
// succeeds. Prints what the endpoint is left with.
void restore(const wchar_t* endpointKey, const CStringW& ipport, const ShownBinding& earlier)
{
    const CStringW store = earlier.certstorename == L"(null)" ? CStringW() : earlier.certstorename;
    ChildExit netsh;
    CStringA rs = runCommand(addCommand(endpointKey, ipport, earlier.certhash, earlier.appid, store).GetString(), &netsh);
    if (netsh.succeeded()) {
        printWide(earlierRestored);
        return;
    }
    printWide(noBindingLeft);
    printNarrow("%s", rs.GetString());
}

} // namespace

bool bindCertificate(CStringW ipport, const CStringW& certfile, const CStringW& pass)
{
    // "*host:port" binds by server name.
    bool hostNameMode = takeLeadingStar(ipport);
    const wchar_t* const endpointKey = hostNameMode ? L"hostnameport" : L"ipport";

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

    CStringW delcert, appidText;
    delcert.Format(L"netsh http delete sslcert %s=%s", endpointKey, ipport.GetString());
    appidText.Format(L"{%s-4455-6677-8899-%s}", appid.first.GetString(), appid.last.GetString());
    const CStringW newcert = addCommand(endpointKey, ipport, certsid, appidText, hostNameMode ? L"MY" : L"");
    // netsh adds only to an endpoint without a binding, and the add may still be refused (a key
    // the system cannot use): what the delete removes is read first, to be put back.
    const std::optional<ShownBinding> earlier = earlierBinding(endpointKey, ipport);
    // The add runs whatever the delete reported.
    ChildExit deleted, added;
    CStringA ds = runCommand(delcert.GetString(), &deleted);
    CStringA as = runCommand(newcert.GetString(), &added);
    printNarrow("HASH:%s\n%s\n%s", toThreadAnsi(certsid).GetString(), ds.GetString(), as.GetString());
    if (added.succeeded())
        return true;

    if (!as.IsEmpty() && as.GetString()[as.GetLength() - 1] != '\n')
        printNarrow("\n");
    if (!deleted.succeeded())
        printWide(bindingUnchanged);
    else if (!earlier)
        printWide(noBindingLeft);
    else
        restore(endpointKey, ipport, *earlier);
    return false;
}
