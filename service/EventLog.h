#pragma once

// One information entry in the Windows event log under the source serviceName.
void reportEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
