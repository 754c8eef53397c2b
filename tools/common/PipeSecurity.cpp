#include "tools/common/PipeSecurity.h"

#include <ntsecapi.h>
#include <sddl.h>

namespace {

constexpr ULONG secretBytes = 16;

LocalMemory<wchar_t> userSidText()
{
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()))
        return nullptr;
    // Room for the largest SID there is, so that one call suffices.
    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } buffer;
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenUser, &buffer, sizeof buffer, &size))
        return nullptr;
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(buffer.user.User.Sid, &text))
        return nullptr;
    return LocalMemory<wchar_t>(text);
}

} // namespace

std::wstring unguessablePipeName()
{
    static LONG serial = 0;
    unsigned char secret[secretBytes];
    // RtlGenRandom, advapi32's SystemFunction036: the system's random source, in Windows' own DLLs.
    if (!RtlGenRandom(secret, secretBytes))
        return {};
    std::wstring name = L"\\\\.\\pipe\\halwatch-runner-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(InterlockedIncrement(&serial)) + L"-";
    const wchar_t digits[] = L"0123456789abcdef";
    for (unsigned char byte : secret) {
        name += digits[byte >> 4];
        name += digits[byte & 15];
    }
    return name;
}

LocalMemory<void> ownerOnlySecurity()
{
    LocalMemory<wchar_t> user = userSidText();
    if (!user)
        return nullptr;
    // FA (FILE_ALL_ACCESS) rather than GA: Wine keeps a generic right as it was given, Windows maps
    // it; a specific right reads back the same on both.
    const std::wstring sddl = std::wstring(L"O:") + user.get() + L"D:P(A;;FA;;;" + user.get() + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    return LocalMemory<void>(descriptor);
}
