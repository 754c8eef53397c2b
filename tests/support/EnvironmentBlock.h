#pragma once

#include <windows.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

// This process's environment as a CreateProcessW block, with each override (name, value)
// replacing the entry of the same name. Merely appending would leave a second entry, and the
// child (or the Linux program behind Wine) could see either.
inline std::wstring environmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& overrides)
{
    auto nameOf = [](const std::wstring& entry) { return entry.substr(0, entry.find(L'=', 1)); };
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    for (const wchar_t* entry = current; entry && *entry; entry += wcslen(entry) + 1) {
        std::wstring name = nameOf(entry);
        bool replaced = false;
        for (const auto& item : overrides)
            replaced = replaced || _wcsicmp(item.first.c_str(), name.c_str()) == 0;
        if (!replaced)
            block.append(entry).push_back(L'\0');
    }
    if (current)
        FreeEnvironmentStringsW(current);
    for (const auto& item : overrides)
        block.append(item.first + L"=" + item.second).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}
