/*
 * Writes through printf and logStream's writeLine, each adding exactly one line feed.
 */
#include "vornio/LogLine.h"
#include "ServiceState.h"

#include <cstdio>

void logLine(const std::string& text)
{
    std::printf("%s\n", text.c_str());
    if (logStream != nullptr)
        logStream->writeLine(text);
}
