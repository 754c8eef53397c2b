/*
 * Checks an endpoint's syntax. The text after the last colon must be a port from 1 to 65535. For
 * ipport, the text before it must parse as an IPv4 address or a bracketed IPv6 address; a host
 * name only needs to be nonempty.
 */
#include "Endpoint.h"

#include "common/Text.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace standins {

namespace {

bool validPort(const std::string& port)
{
    // The limit of five digits keeps stoul from overflowing; "0" and "65536" pass this test and
    // are refused by the range check below.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(port);
    return value >= 1 && value <= 65535;
}

bool validAddress(const std::string& address)
{
    in6_addr bytes;
    // "[::1]" is parsed as "::1" by the IPv6 parser; "[]" has size 2 and goes to the IPv4 parse,
    // which refuses it.
    if (address.size() > 2 && address.front() == '[' && address.back() == ']')
        return InetPtonW(AF_INET6, fromUtf8(address.substr(1, address.size() - 2)).c_str(), &bytes) == 1;
    return InetPtonW(AF_INET, fromUtf8(address).c_str(), &bytes) == 1;
}

} // namespace

bool wellFormedEndpoint(const Binding& binding)
{
    // Taking the last colon leaves an IPv6 address's own colons in the host, as in "[::1]:443"; a
    // colon at 0 means an empty host.
    const size_t colon = binding.endpoint.rfind(':');
    if (colon == std::string::npos || colon == 0 || !validPort(binding.endpoint.substr(colon + 1)))
        return false;
    return binding.kind == "hostnameport" || validAddress(binding.endpoint.substr(0, colon));
}

} // namespace standins
