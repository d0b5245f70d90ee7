// A real FTP server for the transfer tests (Debian's python3-pyftpdlib), started on a free
// loopback port by the test and stopped with it. Uploads are stored under its root.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// The test's environment, handed on whole to the spawned server process.
extern char** environ;

namespace zephron::testing {

// Login the server is started with unless a test passes other credentials.
constexpr const char* kFtpTestUser = "zephron-test";
constexpr const char* kFtpTestPassword = "not-a-real-secret";

// True only when the system python3 can import pyftpdlib (exit status 0), so a test can skip when
// the server cannot run.
inline bool PyftpdlibInstalled() {
    return std::system("/usr/bin/python3 -c 'import pyftpdlib' >/dev/null 2>&1") == 0;
}

class FtpServer {
  public:
    // Spawns the server script with root, port file, user and password as arguments, then polls
    // every 50 ms, at most 200 times (10 s), for the script to write the port it bound.
    explicit FtpServer(const std::filesystem::path& root, const std::string& user = kFtpTestUser,
                       const std::string& password = kFtpTestPassword)
        : portFile_(root.string() + ".port") {
        // A port file left by an earlier run would otherwise be read before the new server writes
        // its own.
        std::filesystem::remove(portFile_);
        const char* python = "/usr/bin/python3";
        const std::string script = ZEPHRON_FTP_SERVER_SCRIPT;
        const std::string rootText = root.string();
        std::vector<const char*> argv{python,       script.c_str(),   rootText.c_str(), portFile_.c_str(),
                                      user.c_str(), password.c_str(), nullptr};
        // A failed spawn leaves pid_ at 0, which skips the wait loop and makes stop() do nothing.
        if (posix_spawn(&pid_, python, nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0)
            pid_ = 0;
        for (int i = 0; i < 200 && pid_ != 0 && !std::filesystem::exists(portFile_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // When the file never appeared or holds no number, extraction fails and port_ stays 0.
        std::ifstream(portFile_) >> port_;
    }
    // Stops the server before removing the port file; the error-code form keeps a missing file
    // from throwing here.
    ~FtpServer() {
        stop();
        std::error_code ignored;
        std::filesystem::remove(portFile_, ignored);
    }
    // A copy would signal and wait on the same process a second time.
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // SIGTERM, then waitpid reaps the child; resetting pid_ lets the destructor call this again
    // after an explicit stop.
    void stop() {
        if (pid_ != 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = 0;
        }
    }
    int port() const { return port_; }

  private:
    // Lies beside the root as root + ".port", not inside the folder that receives uploads.
    std::string portFile_;
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace zephron::testing
