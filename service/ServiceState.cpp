#include "ServiceState.h"

VornIO::FileOutputStream* logStream = nullptr;
