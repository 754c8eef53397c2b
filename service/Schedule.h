#pragma once

#include <cstdint>

// One schedule pass; the service loop calls it once a second.
void runSchedule();

// The same pass at a given pass time (seconds since 1970), for callers that keep the clock.
void runScheduleAt(std::int64_t passTime);

// Pass time of the last pass that went ahead; 0 when the process starts, never stored.
extern std::int64_t lastRunTime;
