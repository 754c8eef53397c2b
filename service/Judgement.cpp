#include "Judgement.h"

#include "CurlCheck.h"
#include "vornio/LogLine.h"

#include <windows.h>
#include <shellapi.h>

namespace {

const char* const hasError = "\r\n\tHasERROR No Restart: ";
const char* const needRestart = "\r\n\tNeed Restart: ";
const char* const runReload = "\r\n\tRun Execute Reload! ";
const char* const reloadError = "\r\n\tError Running Reload: ";
const char* const cannotReplace = "\r\n\tCan not replace the certificate file! ";

void openReload(const std::string& reload, const std::string& directory)
{
    try {
        if (reload.empty())
            return;
        logLine(runReload + reload);
        ShellExecuteA(nullptr, "open", reload.c_str(), nullptr, directory.c_str(), SW_HIDE);
    } catch (...) {
        logLine(reloadError + reload);
    }
}

} // namespace

void judgeDownload(const FinishedDownload& download, const std::string& reload, const std::string& directory)
{
    bool failed = checkCurlErrorFile(download.errorFile) || !download.curlEnded;
    if (!failed &&
        !MoveFileExA(download.temporaryPath.c_str(), download.outputPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        logLine(cannotReplace + download.outputPath);
        failed = true;
    }
    if (failed) {
        DeleteFileA(download.temporaryPath.c_str());
        logLine(hasError + reload);
        return;
    }
    logLine(needRestart + reload);
    openReload(reload, directory);
}
