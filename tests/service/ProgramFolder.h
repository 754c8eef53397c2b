#pragma once

#include "support/TestSupport.h"

#include <string>

// A throw-away program directory holding a copy of Halwatch.exe and, if asked, wrapper
// scripts that each leave their own marker file.
class ProgramFolder {
public:
    // subPath: one or more directory names joined by backslashes, below a fresh TempDir.
    ProgramFolder(const std::string& subPath, bool withScripts);

    std::string file(const std::string& name) const { return path_ + name; }
    std::string startMarker() const { return file("start.marker"); }
    std::string stopMarker() const { return file("stop.marker"); }

    // What a script's "cd" writes when it runs in the program directory.
    std::string markerText() const;

    // Runs this copy of Halwatch from elsewhere, so the scripts' directory is Halwatch's doing.
    testsupport::RunResult halwatch(const std::string& arguments) const;

private:
    testsupport::TempDir temp_;
    std::string path_;
};

// Polls until the file holds exactly the expected bytes; gives back what it last held.
std::string waitForContent(const std::string& path, const std::string& expected, unsigned long timeoutMs = 20000);
