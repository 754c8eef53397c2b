#pragma once

#include "vornio/FileOutputStream.h"

// Null until a service run opens its log; the process owns it and never destroys it.
extern VornIO::FileOutputStream* logStream;
