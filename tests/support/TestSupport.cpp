/*
 * Helpers for tests that start child programs and handle files. run launches a command line with
 * stdout and stderr piped and applies any environment overrides. It returns both streams, the exit
 * code and whether it timed out. TempDir creates a uniquely named directory under the program's
 * tmp folder and deletes it, with its contents, on destruction. readFile, writeFile, copyFile and
 * the TempDir constructor throw std::runtime_error on failure, while exists and waitForFile report
 * through their return value.
 */
#include "support/TestSupport.h"

#include "support/EnvironmentBlock.h"
#include "common/UniqueHandle.h"

#include <cstdio>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

// Reads until ReadFile fails or returns zero bytes, which happens once every write end of the pipe
// is closed. Each pipe gets its own thread, so a child that fills one pipe cannot stall while the
// other is being read.
void drain(HANDLE pipe, std::string& sink)
{
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        sink.append(buffer, got);
}

void removeTree(const std::string& dir)
{
    WIN32_FIND_DATAA data;
    // dir must end in a backslash, because names are appended to it directly.
    HANDLE find = FindFirstFileA((dir + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string full = dir + name;
            // Subdirectories are emptied first, because RemoveDirectoryA removes only empty
            // directories.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(full + "\\");
            else {
                // Clears a read-only attribute, which would otherwise make DeleteFileA fail.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    // Failures here are ignored, so a leftover directory does not stop a test.
    RemoveDirectoryA(dir.c_str());
}

} // namespace

std::wstring widen(const std::string& text)
{
    std::wstring out(text.size(), L'\0');
    // Converts from the ANSI code page, not UTF-8. n is the number of wide characters written; a
    // failure returns 0 and gives an empty string.
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0],
                                static_cast<int>(out.size()));
    out.resize(n > 0 ? n : 0);
    return out;
}

RunResult run(const std::wstring& commandLine, const std::wstring& workingDir, unsigned long timeoutMs,
              const std::vector<std::wstring>& extraEnv)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    KernelHandle outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(outRead.put(), outWrite.put(), &inherit, 0) ||
        !CreatePipe(errRead.put(), errWrite.put(), &inherit, 0))
        throw std::runtime_error("CreatePipe failed");
    // Only the write ends are inherited, so the child gets just the ends it writes to.
    SetHandleInformation(outRead.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    // hStdInput is left null, so the child starts with no stdin.
    si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    si.hStdOutput = outWrite.get();
    si.hStdError = errWrite.get();
    PROCESS_INFORMATION pi{};
    std::wstring env;
    if (!extraEnv.empty()) {
        std::vector<std::pair<std::wstring, std::wstring>> overrides;
        for (const auto& e : extraEnv) {
            // The split searches from index 1, so a name beginning with "=" keeps it. An entry
            // with no "=" becomes a name with an empty value.
            std::size_t equals = e.find(L'=', 1);
            overrides.emplace_back(e.substr(0, equals), equals == std::wstring::npos ? L"" : e.substr(equals + 1));
        }
        env = environmentBlock(overrides);
    }
    // Wine has once failed to start a test child in CI while the suite kept the machine busy;
    // every child is a program of the build, so only a failure that repeats is the test's.
    const int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        std::wstring line = commandLine;
        // CreateProcessW may change the command-line buffer, so each attempt gets a fresh copy.
        // Inheritance must be TRUE for the pipe handles to reach the child.
        if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, env.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                           env.empty() ? nullptr : &env[0], workingDir.empty() ? nullptr : workingDir.c_str(), &si,
                           &pi))
            break;
        const std::string failure = "CreateProcess failed for a test child, error " + std::to_string(GetLastError());
        if (attempt == attempts)
            throw std::runtime_error(failure);
        std::fprintf(stderr, "%s; trying again\n", failure.c_str());
        Sleep(500);
    }
    KernelHandle process(pi.hProcess), thread(pi.hThread);
    // Our copies of the write ends would keep the reads from ever ending.
    outWrite.reset();
    errWrite.reset();

    RunResult result;
    std::thread outReader(drain, outRead.get(), std::ref(result.out));
    std::thread errReader(drain, errRead.get(), std::ref(result.err));
    // On timeout the child is terminated; the readers then finish once the pipes close.
    if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        result.timedOut = true;
        TerminateProcess(process.get(), 259);
    }
    // Both readers write into result, so they are joined before the exit code is read and result
    // is returned.
    outReader.join();
    errReader.join();
    // After a timeout, this reads the code that was passed to TerminateProcess.
    GetExitCodeProcess(process.get(), &result.exitCode);
    return result;
}

TempDir::TempDir(const std::string& tag)
{
    // The process id keeps concurrent test programs apart, and the static counter keeps TempDirs
    // within one process apart; an existing name just moves on to the next counter.
    static unsigned counter = 0;
    std::string base = programDirectory() + "tmp\\";
    // The result is ignored, because the tmp folder may already exist.
    CreateDirectoryA(base.c_str(), nullptr);
    for (;;) {
        path_ = base + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) + "\\";
        if (CreateDirectoryA(path_.c_str(), nullptr))
            break;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot create " + path_);
    }
}

TempDir::~TempDir() { removeTree(path_); }

std::string readFile(const std::string& path)
{
    // The share modes let the file be read while another process still has it open for writing or
    // deleting.
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD put = 0;
    // A short write counts as failure, just as a failed WriteFile does.
    if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) ||
        put != bytes.size())
        throw std::runtime_error("cannot write " + path);
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void copyFile(const std::string& from, const std::string& to)
{
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
        throw std::runtime_error("cannot copy " + from + " to " + to);
}

bool waitForFile(const std::string& path, unsigned long timeoutMs)
{
    // Checks before each sleep, so an existing file returns at once. With timeoutMs 250, checks
    // happen at 0, 100, 200 and 300 ms, and the call returns false after about 300 ms.
    for (unsigned long waited = 0;; waited += 100) {
        if (exists(path))
            return true;
        if (waited >= timeoutMs)
            return false;
        Sleep(100);
    }
}

std::string programDirectory()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string full(path, n);
    // Keeps everything up to and including the last backslash of the executable's path.
    return full.substr(0, full.find_last_of('\\') + 1);
}

} // namespace testsupport
