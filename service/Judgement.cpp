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
const char* const newCertificateKept = "\r\n\tNew certificate kept in ";

// How a good download fared against the file it is to replace.
enum class Placement {
    placed,  // the new certificate is the output file
    refused, // the old certificate is the output file, as it was: the download can go
    kept,    // neither is the output file: the download is the only copy of the new one
};

// Removes a file, read-only or not; true when there is none (left) of that name.
bool removeFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return DeleteFileA(path.c_str()) != 0;
}

// ReplaceFile keeps the old file's security descriptor, which a move over it would reset to
// that of the .part file. Its attributes are put back as well (Wine's ReplaceFile, for one,
// does not carry them over), with the archive bit: the file has changed. The old file waits
// under the backup name until the new one is in place, so that whatever ReplaceFile leaves
// (for ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 the old file under the backup name, the output
// name free), the old one can go back.
Placement putInPlace(const std::string& temporary, const std::string& output)
{
    const std::string backup = backupFileName(output);
    DWORD attributes = GetFileAttributesA(output.c_str());
    // A run ended between the two renames: the old certificate goes back first.
    if (attributes == INVALID_FILE_ATTRIBUTES && fileExists(backup) && MoveFileExA(backup.c_str(), output.c_str(), 0))
        attributes = GetFileAttributesA(output.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (!MoveFileExA(temporary.c_str(), output.c_str(), MOVEFILE_REPLACE_EXISTING))
            return Placement::kept;
        removeFile(backup);
        return Placement::placed;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return MoveFileExA(temporary.c_str(), output.c_str(), MOVEFILE_REPLACE_EXISTING) ? Placement::placed
                                                                                           : Placement::refused;
    // Left by an earlier run that ended before it could remove it: older than the output file.
    if (!removeFile(backup))
        return Placement::refused;
    if (replaceFileCall(output.c_str(), temporary.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
        SetFileAttributesA(output.c_str(), (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_ARCHIVE);
        removeFile(backup);
        return Placement::placed;
    }
    // Told by what is where, not by the error: every error but the _2 leaves both names.
    if (fileExists(output) || MoveFileExA(backup.c_str(), output.c_str(), 0))
        return Placement::refused;
    return Placement::kept;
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

std::string backupFileName(const std::string& outputPath) { return outputPath + "@@old"; }

decltype(&ReplaceFileA) replaceFileCall = ReplaceFileA;

void judgeDownload(const FinishedDownload& download, const std::string& reload, const std::string& directory)
{
    bool failed = checkCurlErrorFile(download.errorFile) || !download.curlEnded;
    // curl stores an answer with no body as an empty file and reports nothing.
    if (!failed && isEmptyFile(download.temporaryPath)) {
        logLine(emptyCertificate + download.outputPath);
        failed = true;
    }
    bool keep = false;
    if (!failed) {
        const Placement placement = putInPlace(download.temporaryPath, download.outputPath);
        if (placement != Placement::placed) {
            logLine(cannotReplace + download.outputPath);
            failed = true;
        }
        if (placement == Placement::kept) {
            logLine(newCertificateKept + download.temporaryPath);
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
