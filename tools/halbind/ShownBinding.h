#pragma once

#include "CStringT.h"

#include <optional>

// An endpoint's binding as "netsh http show sslcert" prints it for one endpoint.
struct ShownBinding {
    CStringW certhash;
    CStringW appid;
    CStringW certstorename; // "(null)" when the add named none; empty when netsh showed no line for it
};

// Windows translates netsh's labels, so the values are told by their form: the hash is the first
// value of 40 hexadecimal digits, the application id the first GUID in braces, the store name the
// value on the line after that. Nothing when either of the first two is missing.
std::optional<ShownBinding> readShownBinding(const CStringW& shown);
