#include "Schedule.h"

#include "Config.h"
#include "Download.h"
#include "FileUtil.h"
#include "Judgement.h"
#include "ProgramDirectory.h"
#include "ServiceState.h"
#include "vornio/LogLine.h"

#include <ctime>

std::int64_t lastRunTime = 0;

namespace {
const char* const curlNotFound = "\r\ncurl.exe Not Found! ";
const char* const lineTooLong = "\r\nRun Schedule Failed! Line Too Long! ";
const char* const utf16 = "\r\nRun Schedule Failed! certs.conf is UTF-16! ";

// certs.conf as this process last reported what is wrong with it (long lines, or UTF-16). A
// check that finds other bytes there reports them even when no pass goes ahead: such a file,
// most often written while the service runs, stops every pass, and the site would never hear
// why. Bytes already reported wait for a pass that goes ahead.
std::string reportedConfig;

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
        std::string bytes;
        if (!readConfigFile(configPath, bytes))
            return;
        // What PowerShell 5's ">" writes: no line of it reads as a setting.
        const bool unreadable = isUtf16(bytes);
        PassConfig config;
        if (unreadable || !parsePassConfig(bytes, passTime, lastRunTime, config) || config.intv < minimumInterval ||
            config.certs.empty() || !intervalPassed(passTime, lastRunTime, config.intv)) {
            if (bytes != reportedConfig) {
                // The reading may have stopped at an intv line: the whole file is counted.
                if (unreadable)
                    logLine(utf16);
                else
                    reportLongLines(countLongLines(bytes));
                reportedConfig.swap(bytes);
            }
            return;
        }
        reportedConfig.swap(bytes);
        // Before curl is looked for: a pass without curl, or whose downloads all fail, still
        // makes the next one wait a full interval.
        lastRunTime = passTime;
        reportLongLines(config.longLines);
        if (!fileExists(directory + "curl.exe")) {
            logLine(curlNotFound);
            return;
        }
        for (const std::string& line : config.certs) {
            // A stop ends the pass before its next line.
            if (stopRequested == 1)
                break;
            FinishedDownload download;
            if (downloadCertificate(line, config.clientid, directory, download))
                judgeDownload(download, config.reload, directory);
        }
    } catch (...) {
        // The pass ends; the service loop goes on.
    }
}
