#pragma once

#include "CStringT.h"

// Imports the PFX, then replaces the endpoint's HTTP.sys SSL binding with one to its certificate.
void bindCertificate(CStringW ipport, const CStringW& certfile, const CStringW& pass);
