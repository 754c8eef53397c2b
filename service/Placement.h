#pragma once

#include <windows.h>

#include <string>

// How a good download fared against the file it is to replace.
enum class Placement {
    placed,  // the new certificate is the output file
    refused, // the old certificate is the output file, as it was: the download can go
    kept,    // neither is the output file: the download is the only copy of the new one
};

// Puts the downloaded file (temporary) in place of the output file, keeping the old one's
// security descriptor and attributes.
Placement putInPlace(const std::string& temporary, const std::string& output);

// An output file that is missing while its old certificate waits under the backup name: the
// old one goes back, byte for byte.
void restoreOldCertificate(const std::string& output);

// Moves the only copy of a new certificate out of the next download's way; the path it is
// found at now (the temporary file's own where it cannot be moved).
std::string keepNewCertificate(const std::string& temporary, const std::string& output);

// Beside the output file, names that no certificate line can give (its output file ends at the
// line's first "@@") and that curl never writes: where the old certificate waits while a good
// download replaces it, and where a new one waits when neither could be put in place.
std::string backupFileName(const std::string& outputPath);
std::string keptFileName(const std::string& outputPath);

// The replacement putInPlace calls: ReplaceFileA, unless a test puts its own in.
extern decltype(&ReplaceFileA) replaceFileCall;
