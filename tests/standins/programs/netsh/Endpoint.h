#pragma once

#include "Bindings.h"

namespace standins {

// What netsh takes as an endpoint: an IP address (IPv6 in brackets) or, for "hostnameport", a
// name, then ":" and a port from 1 to 65535. Anything else it refuses as an incorrect parameter.
bool wellFormedEndpoint(const Binding& binding);

} // namespace standins
