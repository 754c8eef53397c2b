#pragma once

// One schedule pass; the service loop calls it once a second.
void runSchedule();
