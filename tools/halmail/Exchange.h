#pragma once

#include "CStringT.h"

// Imports the PFX and enables its certificate for the Exchange services through the site's psexe.bat.
void enableForExchange(CStringW services, const CStringW& certfile, const CStringW& pass);
