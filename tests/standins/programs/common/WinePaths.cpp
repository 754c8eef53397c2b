/*
 * Reaches Wine's path-conversion exports at run time through GetProcAddress, so the code also
 * builds and runs outside Wine, where both conversions give the empty string. Each result is held
 * in a unique_ptr whose deleter frees it from the process heap.
 */
#include "WinePaths.h"

#include <windows.h>

#include <memory>

namespace standins {

namespace {

// Both functions are kernel32 exports of Wine only; their results come from the process heap.
using UnixNameFunction = char*(CDECL*)(const WCHAR*);
using DosNameFunction = WCHAR*(CDECL*)(const char*);

template <typename Function>
Function wineExport(const char* name)
{
    // kernel32 is already loaded in every process, so no LoadLibrary is needed and no reference is
    // taken.
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    return kernel32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel32, name))) : nullptr;
}

struct HeapFreer {
    void operator()(void* block) const { HeapFree(GetProcessHeap(), 0, block); }
};

} // namespace

std::string unixPath(const std::wstring& windowsPath)
{
    auto convert = wineExport<UnixNameFunction>("wine_get_unix_file_name");
    if (!convert)
        return {};
    // A null result, for a path Wine cannot map, gives the empty string.
    std::unique_ptr<char, HeapFreer> name(convert(windowsPath.c_str()));
    return name ? std::string(name.get()) : std::string();
}

std::wstring windowsPath(const std::string& unixPath)
{
    auto convert = wineExport<DosNameFunction>("wine_get_dos_file_name");
    if (!convert)
        return {};
    std::unique_ptr<WCHAR, HeapFreer> name(convert(unixPath.c_str()));
    return name ? std::wstring(name.get()) : std::wstring();
}

bool looksLikeWindowsPath(const std::wstring& path)
{
    // Any letter followed by a colon counts, so "c:" alone does; "/usr/bin" does not, but "a\b"
    // does.
    bool drive = path.size() >= 2 && path[1] == L':' &&
                 ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
    return drive || path.find(L'\\') != std::wstring::npos;
}

} // namespace standins
