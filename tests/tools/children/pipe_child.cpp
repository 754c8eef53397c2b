// Describes the standard output and standard error handles it inherited, one line each, both on
// standard output:
//   out|err FILETYPE NAME SDDL
// NAME as the handle's file name information gives it, SDDL its owner and DACL; "what?ERROR" for
// either when it cannot be had.
#include "common/UniqueHandle.h"

#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <vector>

namespace {

std::string narrow(const wchar_t* text, size_t length)
{
    std::string bytes;
    for (size_t i = 0; i < length; ++i)
        bytes.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
    return bytes;
}

std::string narrow(const wchar_t* text) { return narrow(text, wcslen(text)); }

std::string failed(const char* what) { return std::string(what) + "?" + std::to_string(GetLastError()); }

std::string nameOf(HANDLE handle)
{
    std::vector<BYTE> buffer(sizeof(FILE_NAME_INFO) + 1024 * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!GetFileInformationByHandleEx(handle, FileNameInfo, info, static_cast<DWORD>(buffer.size())))
        return failed("name");
    return narrow(info->FileName, info->FileNameLength / sizeof(wchar_t));
}

std::string securityOf(HANDLE handle)
{
    PSECURITY_DESCRIPTOR raw = nullptr;
    const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD status = GetSecurityInfo(handle, SE_KERNEL_OBJECT, parts, nullptr, nullptr, nullptr, nullptr, &raw);
    LocalMemory<void> descriptor(raw);
    if (status != ERROR_SUCCESS)
        return "sd?" + std::to_string(status);
    wchar_t* rawText = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.get(), SDDL_REVISION_1, parts, &rawText,
                                                              nullptr))
        return failed("sddl");
    LocalMemory<wchar_t> text(rawText);
    return narrow(text.get());
}

std::string describe(const char* which, HANDLE handle)
{
    return std::string(which) + " " + std::to_string(GetFileType(handle)) + " " + nameOf(handle) + " " +
           securityOf(handle) + "\n";
}

} // namespace

int wmain()
{
    std::string report = describe("out", GetStdHandle(STD_OUTPUT_HANDLE)) + describe("err", GetStdHandle(STD_ERROR_HANDLE));
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
    return 0;
}
