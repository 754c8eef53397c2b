#pragma once

#include <string>

// curl writes here, beside the output file; only a download judged good replaces it,
// so a transfer that fails halfway leaves the certificate that was there untouched.
std::string temporaryFileName(const std::string& outputFile);

// curl's command line after the program name.
std::string curlParameters(const std::string& errorFile, const std::string& outputFile, const std::string& url);

struct FinishedDownload {
    // False when something of the error file's name could not be removed: curl was not started,
    // since it could not write its messages there and the judgement would read the old ones.
    bool errorFileRemoved = true;
    unsigned long exitCode = 0; // curl's own, when it ended by itself
    std::string errorFile;     // bare name, in the program directory
    std::string outputPath;    // where the certificate belongs
    std::string temporaryPath; // where curl wrote it
    bool curlEnded = true;     // false: curl was ended, past its own time limit or on a stop
};

// One certificate line up to the end of its curl run. False for a line without the
// certificate-line format, which is reported and not downloaded.
bool downloadCertificate(const std::string& line, const std::string& clientid, const std::string& directory,
                         FinishedDownload& download);
