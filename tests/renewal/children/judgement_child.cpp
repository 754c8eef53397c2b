// Judges one clean download of site.pfx (site.pfx.part, curlerrors_site_pfx.txt) in its own
// directory, with its log there, and ReplaceFile's answer as the arguments name it:
//   ReplaceFile                 the real one
//   ERROR_...                   that failure, leaving the files where ReplaceFile's
//                               documentation says it does, with and without a backup name
//   ERROR_... replacement|replaced
//                               and, as another program might, holds that file open (the
//                               replaced one under its new name) without sharing its deletion
#include "Judgement.h"
#include "ProgramDirectory.h"
#include "ServiceState.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

DWORD error = 0;
std::string holds;

void holdOpen(const std::string& path)
{
    // Never closed: held until the process ends.
    CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

BOOL WINAPI failingReplace(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD, LPVOID, LPVOID)
{
    if (holds == "replacement")
        holdOpen(replacement);
    // "Otherwise, the replaced file no longer exists and the replacement file exists under
    // its original name"; with a backup name both keep their names.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && backup == nullptr)
        DeleteFileA(replaced);
    // "The replacement file still exists under its original name; however, it has inherited
    // the file streams and attributes from the file it is replacing. The file to be replaced
    // still exists with a different name. If lpBackupFileName is specified, it will be the
    // name of the replaced file."
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        const std::string name = backup != nullptr ? backup : std::string(replaced) + "~RF1A2B.TMP";
        SetFileAttributesA(replacement, GetFileAttributesA(replaced));
        MoveFileExA(replaced, name.c_str(), MOVEFILE_REPLACE_EXISTING);
        if (holds == "replaced")
            holdOpen(name);
    }
    SetLastError(error);
    return FALSE;
}

DWORD errorNamed(const char* name)
{
    if (std::strcmp(name, "ERROR_UNABLE_TO_MOVE_REPLACEMENT") == 0)
        return ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    if (std::strcmp(name, "ERROR_UNABLE_TO_MOVE_REPLACEMENT_2") == 0)
        return ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    if (std::strcmp(name, "ERROR_UNABLE_TO_REMOVE_REPLACED") == 0)
        return ERROR_UNABLE_TO_REMOVE_REPLACED;
    if (std::strcmp(name, "ERROR_ACCESS_DENIED") == 0)
        return ERROR_ACCESS_DENIED;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2)
        return 2;
    if (std::strcmp(argv[1], "ReplaceFile") != 0) {
        error = errorNamed(argv[1]);
        if (error == 0)
            return 2;
        holds = argc > 2 ? argv[2] : "";
        replaceFileCall = failingReplace;
    }
    const std::string directory = getProgramDirectory();
    logStream = new VornIO::FileOutputStream(directory + "Halwatchwinlog.log");
    FinishedDownload download;
    download.errorFile = "curlerrors_site_pfx.txt";
    download.outputPath = directory + "site.pfx";
    download.temporaryPath = directory + "site.pfx.part";
    judgeDownload(download, "", directory);
    logStream->flush();
    std::fflush(stdout);
    return 0;
}
