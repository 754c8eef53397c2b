#include "Download.h"

#include "CertificateLine.h"
#include "FileUtil.h"
#include "Placement.h"
#include "ServiceState.h"
#include "common/UniqueHandle.h"
#include "vornio/LogLine.h"

#include <windows.h>
#include <shellapi.h>

#include <ctime>

namespace {

const char* const formatError = "\r\nRun Schedule Failed! Format Error! ";
const char* const startLine = "\r\nRun Schedule Start! ";
const char* const endLine = "\r\nRun Schedule End! ";
const char* const cannotRemoveErrorFile = "\r\n\tCan not remove the error file! ";

// curl's own --max-time, in seconds: a transfer that stalls ends with a "curl:" line and is
// judged failed, so no download holds the pass much longer.
constexpr DWORD curlMaxTimeSeconds = HALWATCH_CURL_MAX_TIME;
// Beyond its limit curl gets this long to write its message and end before it is ended.
constexpr DWORD curlGraceMs = 10000;

std::string timeText()
{
    __time64_t now = _time64(nullptr);
    const char* text = _ctime64(&now);
    return text != nullptr ? text : "";
}

KernelHandle startCurl(const std::string& parameters, const std::string& directory)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS; // hands back curl's process to wait for
    info.lpVerb = "open";
    info.lpFile = "curl.exe";
    info.lpParameters = parameters.c_str();
    info.lpDirectory = directory.c_str();
    info.nShow = SW_HIDE;
    ShellExecuteExA(&info);
    return KernelHandle(info.hProcess);
}

// False when curl had to be ended: it overran its time limit, or the service is stopping.
bool waitForCurl(const KernelHandle& curl)
{
    if (!curl)
        return true;
    // A curl that has ended comes first, so one that ends as the stop arrives still counts.
    const HANDLE ends[] = {curl.get(), stopEvent.get()};
    if (WaitForMultipleObjects(2, ends, FALSE, curlMaxTimeSeconds * 1000 + curlGraceMs) == WAIT_OBJECT_0)
        return true;
    TerminateProcess(curl.get(), 1);
    WaitForSingleObject(curl.get(), curlGraceMs);
    return false;
}

// Read once curl has ended. Without a process nothing ran, and the error file that is then
// missing fails the line.
unsigned long exitCodeOf(const KernelHandle& curl)
{
    DWORD code = 0;
    if (curl && !GetExitCodeProcess(curl.get(), &code))
        return STILL_ACTIVE;
    return code;
}

} // namespace

std::string temporaryFileName(const std::string& outputFile) { return outputFile + ".part"; }

std::string curlParameters(const std::string& errorFile, const std::string& outputFile, const std::string& url)
{
    // -L with no redirect allowed: a 3xx answer (a sign-on page in front of the service) fails
    // with curl's message, where -f alone would store its body as the certificate.
    return "--stderr " + errorFile + " -o \"" + outputFile + "\" -f -L --max-redirs 0 --max-time " +
           std::to_string(curlMaxTimeSeconds) + " \"" + url + "\"";
}

bool downloadCertificate(const std::string& line, const std::string& clientid, const std::string& directory,
                         FinishedDownload& download)
{
    CertificateLine fields;
    if (!parseCertificateLine(line, fields)) {
        logLine(formatError + withoutPassword(line));
        return false;
    }
    const std::string url = requestUrl(fields, clientid);
    const std::string temporaryFile = temporaryFileName(fields.outputFile);
    download.errorFile = errorFileName(fields);
    download.outputPath = resolveInDirectory(directory, fields.outputFile);
    download.temporaryPath = resolveInDirectory(directory, temporaryFile);
    const std::string errorPath = directory + download.errorFile;
    if (!removeFile(errorPath)) {
        logLine(cannotRemoveErrorFile + errorPath);
        download.errorFileRemoved = false;
        return true;
    }
    // Left missing by an earlier pass that could put neither certificate in place: the old one is
    // back before this download, whatever becomes of it.
    restoreOldCertificate(download.outputPath);

    KernelHandle curl = startCurl(curlParameters(download.errorFile, temporaryFile, url), directory);
    logLine(startLine + timeText());
    download.curlEnded = waitForCurl(curl);
    download.exitCode = exitCodeOf(curl);
    logLine(endLine + timeText());
    return true;
}
