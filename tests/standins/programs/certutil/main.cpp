// certutil.exe for this machine: "-importPFX" only. Checks the PFX file and its password for real
// and records the certificate in the stand-ins' store, printing what certutil prints.
#include "Pfx.h"
#include "common/CertStore.h"
#include "common/Files.h"
#include "common/Forward.h"
#include "common/Text.h"

#include <windows.h>

namespace {

using standins::equalsNoCase;

// These texts go to stdout exactly as written, with Windows line ends; each failure path prints
// one through fail and ends with exit code 1.
const char importDone[] = "\r\nCertUtil: -importPFX command completed successfully.\r\n";
const char invalidParameter[] = "CertUtil: -importPFX command FAILED: 0x80070057 (WIN32: 87 ERROR_INVALID_PARAMETER)\r\n"
                                "CertUtil: The parameter is incorrect.\r\n";
const char fileNotFound[] = "CertUtil: -importPFX command FAILED: 0x80070002 (WIN32: 2 ERROR_FILE_NOT_FOUND)\r\n"
                            "CertUtil: The system cannot find the file specified.\r\n";
const char wrongPassword[] = "CertUtil: -importPFX command FAILED: 0x80070056 (WIN32: 86 ERROR_INVALID_PASSWORD)\r\n"
                             "CertUtil: The specified network password is not correct.\r\n";
const char badFile[] = "CertUtil: -importPFX command FAILED: 0x80092002 (-2146885630 CRYPT_E_BAD_ENCODE)\r\n"
                       "CertUtil: An error occurred during encode or decode operation.\r\n";
const char accessDenied[] = "CertUtil: -importPFX command FAILED: 0x80070005 (WIN32: 5 ERROR_ACCESS_DENIED)\r\n"
                            "CertUtil: Access is denied.\r\n";

// Filled by parseImport; both members are set whenever it returns true.
struct ImportRequest {
    std::wstring password;
    std::wstring file;
};

// Takes a leading '-' or '/' and any case, so "/importpfx" matches "importPFX"; a lone "-" never
// matches.
bool isOption(const std::wstring& argument, const wchar_t* name)
{
    return argument.size() > 1 && (argument[0] == L'-' || argument[0] == L'/') &&
           equalsNoCase(argument.substr(1), name);
}

// "-p PASS -f -importPFX FILE" with the options in any order; -f (overwrite) changes nothing here.
bool parseImport(int argc, wchar_t** argv, ImportRequest& request)
{
    // Each -p or -importPFX takes the next argument as its value, and a repeated option keeps the
    // last one. For example "-p pw -f -importPFX a.pfx" gives password "pw" and file "a.pfx",
    // while an unknown argument, or an option with nothing after it, fails the parse.
    bool havePassword = false, haveFile = false;
    for (int i = 1; i < argc; ++i) {
        std::wstring argument = argv[i];
        if (isOption(argument, L"f"))
            continue;
        bool password = isOption(argument, L"p"), file = isOption(argument, L"importPFX");
        if ((!password && !file) || i + 1 >= argc)
            return false;
        (password ? request.password : request.file) = argv[++i];
        (password ? havePassword : haveFile) = true;
    }
    return havePassword && haveFile;
}

// A directory counts as missing too, so a folder path gets the file-not-found message.
bool isFile(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The console shows the name in the ANSI code page, as the tools read it back.
std::string ansi(const std::string& utf8)
{
    // Empty input, or input that does not convert, prints as an empty name.
    std::wstring wide = standins::fromUtf8(utf8);
    if (wide.empty())
        return {};
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr, nullptr);
    return out;
}

int fail(const char* message)
{
    standins::writeStdout(message);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    ImportRequest request;
    if (!parseImport(argc, argv, request))
        return fail(invalidParameter);
    // Checked before openssl runs, so a missing file never reaches readPfx.
    if (!isFile(request.file))
        return fail(fileNotFound);

    standins::StoredCertificate certificate;
    std::string failure;
    switch (standins::readPfx(request.file, request.password, certificate, failure)) {
    case standins::PfxOutcome::Read:
        break;
    case standins::PfxOutcome::WrongPassword:
        return fail(wrongPassword);
    case standins::PfxOutcome::BadFile:
        return fail(badFile);
    case standins::PfxOutcome::CannotRun:
        return standins::reportBridgeFailure("/usr/bin/openssl", failure, 1);
    }

    // The store is loaded only after the PFX has been read, so a wrong password or a bad file
    // leaves it untouched.
    std::vector<standins::StoredCertificate> store;
    if (!standins::loadCertStore(store))
        return fail(accessDenied);
    // A thumbprint already present, in any case, is reported rather than stored twice, and the
    // store file is not rewritten then.
    bool present = standins::findCertificate(store, certificate.thumbprint) != nullptr;
    if (!present) {
        store.push_back(certificate);
        if (!standins::saveCertStore(store))
            return fail(accessDenied);
    }
    standins::writeStdout("Certificate \"" + ansi(certificate.name) + "\"" +
                          (present ? " already in store.\r\n" : " added to store.\r\n") + importDone);
    return 0;
}
