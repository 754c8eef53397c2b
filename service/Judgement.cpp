/*
 * Decides whether a finished curl run brought a usable certificate and acts on the outcome. The
 * line fails when curl never started, its error file shows an error, it was ended, it exited
 * non-zero or it left no bytes; otherwise putInPlace decides, and only placed counts as success.
 * On failure the temporary file is deleted unless it was moved aside as the only copy; on success
 * the reload command is opened.
 */
#include "Judgement.h"

#include "CurlCheck.h"
#include "FileUtil.h"
#include "Placement.h"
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
const char* const newCertificateKept = "\r\n\tNew certificate kept in ";
const char* const curlExitCode = "\r\n\tcurl exit code: ";

void openReload(const std::string& reload, const std::string& directory)
{
    // An empty reload opens nothing, and ShellExecuteA returns without waiting for the command.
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
    // curl never started: nothing of this line is touched.
    if (!download.errorFileRemoved) {
        logLine(hasError + reload);
        return;
    }
    bool failed = checkCurlErrorFile(download.errorFile) || !download.curlEnded;
    // A curl killed or crashed mid-transfer leaves a clean error file and half a body.
    if (download.curlEnded && download.exitCode != 0) {
        logLine(curlExitCode + std::to_string(download.exitCode));
        failed = true;
    }
    // curl stores an answer with no body as an empty file, or as none, and reports nothing.
    if (!failed && !holdsBytes(download.temporaryPath)) {
        logLine(emptyCertificate + download.outputPath);
        failed = true;
    }
    bool keep = false;
    if (!failed) {
        const Placement placement = putInPlace(download.temporaryPath, download.outputPath);
        // Both refused and kept fail the line; kept also means the download is the only copy of
        // the new certificate, so it is moved aside and spared the deletion below.
        if (placement != Placement::placed) {
            logLine(cannotReplace + download.outputPath);
            failed = true;
        }
        if (placement == Placement::kept) {
            logLine(newCertificateKept + keepNewCertificate(download.temporaryPath, download.outputPath));
            keep = true;
        }
    }
    if (failed) {
        if (!keep)
            DeleteFileA(download.temporaryPath.c_str());
        logLine(hasError + reload);
        return;
    }
    logLine(needRestart + reload);
    openReload(reload, directory);
}
