#pragma once

#include <string>

// The console first, then one log record while the service's log is open. Never flushes.
void logLine(const std::string& text);
