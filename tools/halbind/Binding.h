#pragma once

#include "CStringT.h"

// Imports the PFX, then replaces the endpoint's HTTP.sys SSL binding with one to its certificate.
// False, with no netsh command run, when no SHA-1 thumbprint came out of the PFX or certutil did not
// import it.
bool bindCertificate(CStringW ipport, const CStringW& certfile, const CStringW& pass);
