#pragma once

#include "CStringT.h"

// Imports the PFX with certutil (printing certutil's answer), exports its certificates beside it as
// certfile + ".crt" with openssl (after removing an older such file), and returns the fingerprint
// that openssl reads from that file.
CStringW importAndFingerprint(const CStringW& certfile, const CStringW& pass);
