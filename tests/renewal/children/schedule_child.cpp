// Runs schedule passes in its own directory, each at the pass time given as an argument
// ("now" for the clock's), and reports lastRunTime after each.
#include "Schedule.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "now") == 0)
            runSchedule();
        else
            runScheduleAt(std::strtoll(argv[i], nullptr, 10));
        std::printf("[%s: lastRunTime %lld]\n", argv[i], static_cast<long long>(lastRunTime));
    }
    std::fflush(stdout);
    return 0;
}
