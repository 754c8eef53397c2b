#include "Schedule.h"

void runSchedule() {}
