#pragma once

#include "CStringT.h"

// Imports the PFX and enables its certificate for the Exchange services through the site's psexe.bat.
// True only when psexe.bat ran and ended with exit code 0. False, with psexe.bat not run, when no
// SHA-1 thumbprint came out of the PFX or certutil did not import it.
bool enableForExchange(CStringW services, const CStringW& certfile, const CStringW& pass);
