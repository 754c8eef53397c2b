#include "Judgement.h"

#include "CurlCheck.h"
#include "FileUtil.h"
#include "vornio/LogLine.h"

#include <windows.h>
#include <shellapi.h>

namespace {

const char* const hasError = "\r\n\tHasERROR No Restart: ";
const char* const needRestart = "\r\n\tNeed Restart: ";
const char* const runReload = "\r\n\tRun Execute Reload! ";
const char* const reloadError = "\r\n\tError Running Reload: ";
const char* const cannotReplace = "\r\n\tCan not replace the certificate file! ";
const char* const emptyCertificate = "\r\n\tEmpty certificate file! ";

// ReplaceFile keeps the old file's security descriptor, which a move over it would reset to
// that of the .part file. Its attributes are put back as well: Wine's ReplaceFile, for one,
// does not carry them over.
bool putInPlace(const std::string& temporary, const std::string& output)
{
    const DWORD attributes = GetFileAttributesA(output.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return MoveFileExA(temporary.c_str(), output.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (ReplaceFileA(output.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr)) {
        SetFileAttributesA(output.c_str(), attributes);
        return true;
    }
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT: the old file is gone already; the new one must not go too.
    return GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
           MoveFileExA(temporary.c_str(), output.c_str(), 0) != 0;
}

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
    // curl stores an answer with no body as an empty file and reports nothing.
    if (!failed && isEmptyFile(download.temporaryPath)) {
        logLine(emptyCertificate + download.outputPath);
        failed = true;
    }
    if (!failed && !putInPlace(download.temporaryPath, download.outputPath)) {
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
