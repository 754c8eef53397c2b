#include "Placement.h"

#include "FileUtil.h"

namespace {

// The new certificate is in place: what waited beside it is older.
Placement placed(const std::string& output)
{
    removeFile(backupFileName(output));
    removeFile(keptFileName(output));
    return Placement::placed;
}

} // namespace

std::string backupFileName(const std::string& outputPath) { return outputPath + "@@old"; }

std::string keptFileName(const std::string& outputPath) { return outputPath + "@@new"; }

decltype(&ReplaceFileA) replaceFileCall = ReplaceFileA;

void restoreOldCertificate(const std::string& output)
{
    const std::string backup = backupFileName(output);
    if (GetFileAttributesA(output.c_str()) == INVALID_FILE_ATTRIBUTES && fileExists(backup))
        MoveFileExA(backup.c_str(), output.c_str(), 0);
}

std::string keepNewCertificate(const std::string& temporary, const std::string& output)
{
    const std::string kept = keptFileName(output);
    return MoveFileExA(temporary.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING) ? kept : temporary;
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
    // The pass did so before the download already; again here for a restore that could not be
    // done then (the backup held open), and for a run that ended between the two renames.
    restoreOldCertificate(output);
    const DWORD attributes = GetFileAttributesA(output.c_str());
    const bool noOldFile = attributes == INVALID_FILE_ATTRIBUTES;
    if (noOldFile || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if (MoveFileExA(temporary.c_str(), output.c_str(), MOVEFILE_REPLACE_EXISTING))
            return placed(output);
        return noOldFile ? Placement::kept : Placement::refused;
    }
    // Left by an earlier run that ended before it could remove it: older than the output file.
    if (!removeFile(backup))
        return Placement::refused;
    if (replaceFileCall(output.c_str(), temporary.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
        SetFileAttributesA(output.c_str(), (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_ARCHIVE);
        return placed(output);
    }
    // Told by what is where, not by the error: every error but the _2 leaves both names.
    if (fileExists(output) || MoveFileExA(backup.c_str(), output.c_str(), 0))
        return Placement::refused;
    return Placement::kept;
}
