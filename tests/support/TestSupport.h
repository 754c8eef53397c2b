#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    unsigned long exitCode = 0;
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Starts commandLine (hidden, no stdin), collects both streams and waits up to timeoutMs.
RunResult run(const std::wstring& commandLine, const std::wstring& workingDir = L"",
              unsigned long timeoutMs = 60000, const std::vector<std::wstring>& extraEnv = {});

// A fresh directory under the build tree, removed with its contents on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& tag);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; } // ends in a backslash
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
void copyFile(const std::string& from, const std::string& to);

// Polls until the file exists (or the time runs out).
bool waitForFile(const std::string& path, unsigned long timeoutMs);

// Directory of the running test program, with a trailing backslash.
std::string programDirectory();

std::wstring widen(const std::string& text);

} // namespace testsupport
