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

// Whether a pass of this process has read certs.conf yet. The first one that does reports the
// file's long lines even when it does not go ahead: a long intv or only cert line stops every
// pass, and the site would never hear why. Later passes report them only when they go ahead.
bool configRead = false;

void reportLongLines(int longLines)
{
    for (int i = 0; i < longLines; ++i)
        logLine(lineTooLong);
}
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
        if (!readPassConfig(configPath, passTime, lastRunTime, config) || config.intv < minimumInterval ||
            config.certs.empty() || !intervalPassed(passTime, lastRunTime, config.intv)) {
            // The reading may have stopped at an intv line: the whole file is counted.
            int longLines = 0;
            if (!configRead && countLongLines(configPath, longLines)) {
                configRead = true;
                reportLongLines(longLines);
            }
            return;
        }
        configRead = true;
        // Before curl is looked for: a pass without curl, or whose downloads all fail, still
        // makes the next one wait a full interval.
        lastRunTime = passTime;
        // Reported by every pass that goes ahead; otherwise only by the first that reads the file.
        reportLongLines(config.longLines);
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
