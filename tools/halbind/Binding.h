#pragma once

#include "CStringT.h"

// Imports the PFX, then replaces the endpoint's HTTP.sys SSL binding with one to its certificate.
// True only when netsh added that binding. False, with no netsh command run, when no SHA-1
// thumbprint came out of the PFX or certutil did not import it; false after a refused add, with
// the earlier binding put back when the delete had removed it.
bool bindCertificate(CStringW ipport, const CStringW& certfile, const CStringW& pass);
