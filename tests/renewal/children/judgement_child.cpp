// Judges one clean download of site.pfx (site.pfx.part, curlerrors_site_pfx.txt) in its own
// directory, with its log there, and ReplaceFile's answer as the arguments name it:
//   ReplaceFile                 the real one
//   ERROR_... [replacement|replaced]
//                               a ReplaceFile that fails so (FailingReplace.h)
#include "FailingReplace.h"
#include "Judgement.h"
#include "ProgramDirectory.h"
#include "ServiceState.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2)
        return 2;
    if (std::strcmp(argv[1], "ReplaceFile") != 0 && !useFailingReplace(argv[1], argc > 2 ? argv[2] : ""))
        return 2;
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
