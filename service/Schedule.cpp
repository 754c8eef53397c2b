#include "Schedule.h"

#include "Config.h"
#include "Download.h"
#include "FileUtil.h"
#include "Judgement.h"
#include "ProgramDirectory.h"
#include "vornio/LogLine.h"

#include <ctime>

std::int64_t lastRunTime = 0;

namespace {
const char* const curlNotFound = "\r\ncurl.exe Not Found! ";
const char* const lineTooLong = "\r\nRun Schedule Failed! Line Too Long! ";
}

void runSchedule() { runScheduleAt(_time64(nullptr)); }

void runScheduleAt(std::int64_t passTime)
{
    const std::string directory = getProgramDirectory();
    const std::string configPath = directory + "certs.conf";
    if (!fileExists(configPath))
        return;
    try {
        PassConfig config;
        if (!readPassConfig(configPath, passTime, lastRunTime, config))
            return;
        if (config.intv < minimumInterval || config.certs.empty() ||
            !intervalPassed(passTime, lastRunTime, config.intv))
            return;
        // Before curl is looked for: a pass without curl, or whose downloads all fail, still
        // makes the next one wait a full interval.
        lastRunTime = passTime;
        // Reported only by a pass that goes ahead, not once a second.
        for (int i = 0; i < config.longLines; ++i)
            logLine(lineTooLong);
        if (!fileExists(directory + "curl.exe")) {
            logLine(curlNotFound);
            return;
        }
        for (const std::string& line : config.certs) {
            FinishedDownload download;
            if (downloadCertificate(line, config.clientid, directory, download))
                judgeDownload(download, config.reload, directory);
        }
    } catch (...) {
        // The pass ends; the service loop goes on.
    }
}
