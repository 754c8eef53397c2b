#pragma once

#include "Download.h"

#include <windows.h>

#include <string>

// Judges a finished download by its error file; a good one replaces the output file and
// opens the reload command in the program directory, a failed one is thrown away.
void judgeDownload(const FinishedDownload& download, const std::string& reload, const std::string& directory);

// Where the old certificate waits while a good download replaces it: beside it, a name that no
// certificate line can give (its output file ends at the line's first "@@").
std::string backupFileName(const std::string& outputPath);

// The replacement judgeDownload calls: ReplaceFileA, unless a test puts its own in.
extern decltype(&ReplaceFileA) replaceFileCall;
