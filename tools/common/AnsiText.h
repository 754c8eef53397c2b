#pragma once

#include "CStringT.h"

// Narrow text in the calling thread's ANSI code page, as UTF-16; empty when it cannot be converted.
CStringW ansiToWide(const CStringA& text);

// UTF-16 text in the calling thread's ANSI code page; empty when it cannot be converted.
CStringA toThreadAnsi(const CStringW& text);
