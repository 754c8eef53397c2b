#include "common/UniqueHandle.h"
#include "common/WinePaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <winsock2.h>

using namespace testsupport;

namespace {

std::string fileUrl(const std::string& windowsPath) { return "file://" + standins::unixPath(widen(windowsPath)); }

// Quotes curl.exe's full path so that a directory with spaces stays one argument; the arguments
// follow unquoted, so callers quote their own paths. Every run gets a 60000 ms timeout, and env is
// passed on to run.
RunResult curl(const std::string& arguments, const std::string& workingDir, const std::vector<std::wstring>& env = {})
{
    return run(widen("\"" + programDirectory() + "curl.exe\" " + arguments), widen(workingDir), 60000, env);
}

// Twenty bytes holding CR LF, a lone LF, a NUL and a 0xff byte, so a body altered by text-mode or
// string handling would not compare equal. The explicit length keeps the bytes after the NUL,
// which the const char* constructor alone would drop.
const std::string certificateBytes("line 1\r\nline 2\n\0\xff end", 20);

// One parameter set of CurlFetch; name becomes the test's suffix through the naming lambda of the
// instantiation.
struct FetchCase {
    const char* name;
    bool absolute; // Windows paths with drive and backslashes, outside curl's working directory
};

class CurlFetch : public testing::TestWithParam<FetchCase> {};

TEST_P(CurlFetch, WritesTheBodyAndAnErrorFileWithoutCurlMessages)
{
    TempDir source("curl-src"), work("curl-work");
    writeFile(source.file("cert.pfx"), certificateBytes);
    std::string out = GetParam().absolute ? source.file("fetched.pfx") : "fetched.pfx";
    std::string errors = GetParam().absolute ? source.file("curlerrors_1_pfx.txt") : "curlerrors_1_pfx.txt";
    // Relative names must be created in curl's working directory, work, while absolute ones are
    // full Windows paths into source, so base is the directory the two files are read back from.
    std::string base = GetParam().absolute ? source.path() : work.path();

    RunResult r = curl("--stderr " + errors + " -o \"" + out + "\" -f \"" + fileUrl(source.file("cert.pfx")) + "\"",
                       work.path());

    EXPECT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_EQ(readFile(base + "fetched.pfx"), certificateBytes);
    // The fetch succeeds, so the --stderr file must exist yet hold no "curl:" message; ASSERT
    // stops the test before a missing file is searched.
    ASSERT_TRUE(exists(base + "curlerrors_1_pfx.txt"));
    EXPECT_EQ(readFile(base + "curlerrors_1_pfx.txt").find("curl:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Paths, CurlFetch,
                         testing::Values(FetchCase{"RelativeToTheWorkingDirectory", false},
                                         FetchCase{"WindowsAbsolute", true}),
                         [](const testing::TestParamInfo<FetchCase>& info) { return info.param.name; });

TEST(Curl, MissingFileWithFailFlagGivesCurlsCodeAndMessage)
{
    TempDir work("curl-fail");
    RunResult r = curl("--stderr curlerrors_2_.txt -o \"out.pfx\" -f \"" + fileUrl(work.file("missing.pfx")) + "\"",
                       work.path());
    // With -f a missing source fails with 37, curl's code for a file it could not read; nothing
    // reaches stdout, the message goes to the --stderr file, and -o creates no output file.
    EXPECT_EQ(r.exitCode, 37u);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(readFile(work.file("curlerrors_2_.txt")).find("curl: (37) "), std::string::npos);
    EXPECT_FALSE(exists(work.file("out.pfx")));
}

// Windows' curl opens its --stderr file as fopen does; where that fails, it leaves the file
// alone and writes its messages to its own standard error.
TEST(Curl, AStderrFileWindowsCannotWriteIsLeftAloneWithAWarning)
{
    // Two ways the open of errors.txt for writing can fail: the read-only attribute, or another
    // handle that shares only reading.
    struct Case {
        const char* name;
        bool readOnly;
        bool heldWithoutWriteSharing;
    } cases[] = {
        {"read-only", true, false},
        {"held open without write sharing", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work("curl-stderr");
        writeFile(work.file("errors.txt"), "old errors\n");
        if (c.readOnly) {
            ASSERT_TRUE(SetFileAttributesA(work.file("errors.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        }
        FileHandle held;
        if (c.heldWithoutWriteSharing) {
            held.reset(CreateFileA(work.file("errors.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        }
        RunResult r = curl("--stderr errors.txt -sS -o out.pfx -f \"" + fileUrl(work.file("missing.pfx")) + "\"",
                           work.path());
        // Closes the handle once curl has run, before the file is read back and its attributes
        // reset.
        held.reset();
        EXPECT_EQ(r.exitCode, 37u);
        // With -sS the error stays visible, so curl's stderr must start with the warning and then
        // the "curl: (37) " line; rfind from 0 checks a prefix.
        EXPECT_EQ(r.err.rfind("Warning: Failed to open errors.txt!\ncurl: (37) ", 0), 0u) << r.err;
        EXPECT_EQ(readFile(work.file("errors.txt")), "old errors\n");
        // Clears the read-only attribute at the end of each case, so the file is not left
        // read-only after the test.
        SetFileAttributesA(work.file("errors.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(Curl, WritesToItsOwnStreamsWithoutStderrOption)
{
    TempDir work("curl-streams");
    writeFile(work.file("body.txt"), certificateBytes);
    // Without --stderr, -s sends the body to stdout byte for byte, and -sS still puts the error on
    // stderr with code 37.
    RunResult ok = curl("-s \"" + fileUrl(work.file("body.txt")) + "\"", work.path());
    EXPECT_EQ(ok.out, certificateBytes);
    EXPECT_EQ(ok.exitCode, 0u);

    RunResult bad = curl("-sS \"" + fileUrl(work.file("none.txt")) + "\"", work.path());
    EXPECT_EQ(bad.exitCode, 37u);
    EXPECT_EQ(bad.err.rfind("curl: (37) ", 0), 0u) << bad.err;
}

// Holds a port open so that curl gets as far as loading its CA bundle.
class Listener {
public:
    Listener()
    {
        WSADATA data;
        // Each WSAStartup is matched by the WSACleanup in the destructor, which also runs when the
        // constructor returns early.
        WSAStartup(MAKEWORD(2, 2), &data);
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // Port 0 in the zeroed address lets the system pick a free port, which getsockname reads
        // back into address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        // Any failed step leaves port_ at 0, which the test rejects with ASSERT_NE.
        if (socket_ == INVALID_SOCKET || bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(socket_, 4) != 0 || getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~Listener()
    {
        if (socket_ != INVALID_SOCKET)
            closesocket(socket_);
        WSACleanup();
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    unsigned short port() const { return port_; }

private:
    SOCKET socket_ = INVALID_SOCKET;
    unsigned short port_ = 0;
};

TEST(Curl, CaBundleGivenAsWindowsPathReachesCurlAsLinuxPath)
{
    TempDir work("curl-ca");
    Listener listener;
    ASSERT_NE(listener.port(), 0);
    std::string bundle = work.file("missing-ca.pem");
    // --max-time 20 bounds the run, since the listener never accepts the connection.
    RunResult r = curl("-sS --max-time 20 https://127.0.0.1:" + std::to_string(listener.port()) + "/", work.path(),
                       {L"CURL_CA_BUNDLE=" + widen(bundle)});
    // 77 is curl's code for a CA bundle it cannot use. The message must name the bundle by its
    // Unix path, so the Windows path in CURL_CA_BUNDLE was converted before curl read it.
    EXPECT_EQ(r.exitCode, 77u) << r.err;
    EXPECT_NE(r.err.find(standins::unixPath(widen(bundle))), std::string::npos) << r.err;
}

} // namespace
