#pragma once

#include "common/UniqueHandle.h"

#include <string>

// A pipe name that no other process can foretell, so none can take it first: the process id and
// a serial keep it unique, 128 bits from the system's random source keep it secret until the pipe
// exists (then anyone may list it, and the descriptor below guards it). Empty if the random
// source fails: a foreseeable name is never the fallback.
std::wstring unguessablePipeName();

// A descriptor that admits the user of this process's token alone, as owner too: the default
// owner may be a group (Administrators), and an owner can always rewrite the DACL. Its DACL is
// protected and grants that user full access; no other account may open the pipe or create an
// instance of its name. Null if it cannot be made.
LocalMemory<void> ownerOnlySecurity();
