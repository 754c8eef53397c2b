#pragma once

#include "Bindings.h"

namespace standins {

// The three "http ... sslcert" commands on the stand-in's bindings; each prints netsh's
// message and gives the exit code.
int addSslCert(const Binding& binding);
int deleteSslCert(const Binding& endpoint);
int showSslCert(const Binding* endpoint);

// A parameter of the right name whose value netsh cannot take.
int refuseParameter();

} // namespace standins
