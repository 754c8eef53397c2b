#include "Pfx.h"

#include "common/LinuxBridge.h"
#include "common/StateDir.h"
#include "common/Text.h"
#include "common/WinePaths.h"

namespace standins {

namespace {

// The password goes to openssl through its environment, never on a command line others can read.
const wchar_t passwordVariable[] = L"HALWATCH_STANDIN_PFX_PASSWORD";

// The value after `key` on the line that starts with it; false when there is no such line.
bool valueAfter(const std::string& text, const std::string& key, std::string& value)
{
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, key.size(), key) == 0) {
            value = text.substr(start + key.size(), end - start - key.size());
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Windows Server 2016 and earlier cannot open a PFX whose contents are encrypted with AES (as
// openssl 3 writes them by default) and report the password as wrong.
bool refusedAsOlderServer(const std::wstring& file, const std::wstring& password)
{
    if (!stateSetting(L"certutil-refuses-aes"))
        return false;
    LinuxCommand info;
    info.program = "/usr/bin/openssl";
    info.args = {L"pkcs12", L"-in", fromUtf8(unixPath(file)), L"-info", L"-noout", L"-passin",
                 std::wstring(L"env:") + passwordVariable};
    info.environment = {{passwordVariable, password}};
    LinuxRun described = runLinux(info);
    return described.ran && described.err.find("AES-") != std::string::npos;
}

} // namespace

PfxOutcome readPfx(const std::wstring& file, const std::wstring& password, StoredCertificate& certificate,
                   std::string& failure)
{
    LinuxCommand extract;
    extract.program = "/usr/bin/openssl";
    extract.args = {L"pkcs12", L"-in", fromUtf8(unixPath(file)), L"-nokeys", L"-clcerts",
                    L"-passin", std::wstring(L"env:") + passwordVariable};
    extract.environment = {{passwordVariable, password}};
    LinuxRun pem = runLinux(extract);
    if (!pem.ran) {
        failure = pem.failure;
        return PfxOutcome::CannotRun;
    }
    if (pem.exitCode != 0)
        return pem.err.find("invalid password") != std::string::npos ? PfxOutcome::WrongPassword
                                                                      : PfxOutcome::BadFile;
    if (refusedAsOlderServer(file, password))
        return PfxOutcome::WrongPassword;

    LinuxCommand describe;
    describe.program = "/usr/bin/openssl";
    describe.args = {L"x509", L"-noout", L"-fingerprint", L"-sha1", L"-subject", L"-nameopt",
                     L"sep_multiline,sname,utf8,esc_ctrl"};
    describe.input = &pem.out;
    LinuxRun details = runLinux(describe);
    if (!details.ran) {
        failure = details.failure;
        return PfxOutcome::CannotRun;
    }
    std::string fingerprint;
    if (details.exitCode != 0 || !valueAfter(details.out, "sha1 Fingerprint=", fingerprint))
        return PfxOutcome::BadFile;

    certificate.thumbprint.clear();
    for (char c : fingerprint)
        if (c != ':' && c != '\r')
            certificate.thumbprint.push_back(c);
    certificate.name.clear();
    valueAfter(details.out, "    CN=", certificate.name);
    return PfxOutcome::Read;
}

} // namespace standins
