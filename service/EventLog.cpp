/*
 * Formats a printf-style message into a fixed 256-byte buffer and writes it as one information
 * entry to the event log under serviceName; text that does not fit is written to logLine instead.
 */
#include "EventLog.h"

#include "ServiceState.h"
#include "common/UniqueHandle.h"
#include "vornio/LogLine.h"

#include <cstdarg>
#include <cstdio>

namespace {
const char* const eventTextTooLong = "The event text is too long: at most 255 bytes.";
}

void reportEvent(const char* format, ...)
{
    char message[256];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf returns the length the whole text needs, not what fit: 300 characters gives 300,
    // which the check below rejects.
    int length = std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    // A cut-off entry would read as a different message.
    if (length < 0 || static_cast<unsigned>(length) >= sizeof message) {
        logLine(eventTextTooLong);
        return;
    }

    EventSourceHandle source(RegisterEventSourceA(nullptr, serviceName));
    if (!source)
        return;
    const char* strings[] = {message};
    ReportEventA(source.get(), EVENTLOG_INFORMATION_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
}
