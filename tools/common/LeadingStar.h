#pragma once

#include "CStringT.h"

// True when value starts with "*", which is then taken off; nothing else of value is looked at.
bool takeLeadingStar(CStringW& value);
