// Runs schedule passes in its own directory, each at the pass time given as an argument
// ("now" for the clock's), and reports lastRunTime after each. The argument "next" runs no
// pass: it puts certs.next in place of certs.conf, as an administrator's edit would. The argument
// "replace=ERROR_...[:replacement|replaced]" makes ReplaceFile fail so from then on
// (FailingReplace.h).
#include "FailingReplace.h"
#include "ProgramDirectory.h"
#include "Schedule.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    const std::string directory = getProgramDirectory();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "next") == 0) {
            const bool moved = MoveFileExA((directory + "certs.next").c_str(), (directory + "certs.conf").c_str(),
                                           MOVEFILE_REPLACE_EXISTING) != 0;
            std::printf("[next: %s]\n", moved ? "in place" : "FAILED");
            continue;
        }
        if (std::strncmp(argv[i], "replace=", 8) == 0) {
            std::string failure = argv[i] + 8;
            const std::string::size_type colon = failure.find(':');
            const std::string holds = colon == std::string::npos ? "" : failure.substr(colon + 1);
            if (!useFailingReplace(failure.substr(0, colon).c_str(), holds.c_str()))
                return 2;
            continue;
        }
        if (std::strcmp(argv[i], "now") == 0)
            runSchedule();
        else
            runScheduleAt(std::strtoll(argv[i], nullptr, 10));
        std::printf("[%s: lastRunTime %lld]\n", argv[i], static_cast<long long>(lastRunTime));
    }
    std::fflush(stdout);
    return 0;
}
