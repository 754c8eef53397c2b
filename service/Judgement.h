#pragma once

#include "Download.h"

#include <string>

// Judges a finished download by its error file; a good one replaces the output file and
// opens the reload command in the program directory, a failed one is thrown away.
void judgeDownload(const FinishedDownload& download, const std::string& reload, const std::string& directory);
