// The whole ranking server (server/zephron_server.py: ProFTPD when the tests run as root, else
// pyftpdlib; lighttpd with the resident intake) started for one test in its own folder on free
// loopback ports, stopped at the end;
// and the plain HTTP and FTP calls the tests make to it.
#pragma once

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

// The child gets a copy of this process's whole environment, with the FTP password added.
extern char** environ;

namespace zephron::server::test {

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kLighttpd = "/usr/sbin/lighttpd";
constexpr const char* kTestPassword = "test-only-password";

// ProFTPD counts only under effective uid 0. Otherwise python3 must be able to import pyftpdlib.
// Lighttpd is required in both cases.
inline bool serversInstalled() {
    const bool proftpd = std::filesystem::exists("/usr/sbin/proftpd") && ::geteuid() == 0;
    return std::filesystem::exists(kLighttpd) &&
           (proftpd ||
            std::system((std::string(kPython) + " -c 'import pyftpdlib' >/dev/null 2>&1").c_str()) == 0);
}

class RankingServer {
  public:
    // Spawns the server script, waits for it to write settings.txt, then loads that file's
    // key=value lines into settings_, which every accessor reads.
    explicit RankingServer(const std::filesystem::path& root) : root_(root) {
        const std::string settingsFile = (root_ / "settings.txt").string();
        const std::string log = (root_ / "server.log").string();
        const std::string rootText = (root_ / "deploy").string();
        // Both ports are "0", so the script chooses its own ports and reports them through the
        // settings file.
        std::vector<std::string> args{
            kPython,         ZEPHRON_SERVER_SCRIPT, "--root", rootText,      "--cgi-dir",
            ZEPHRON_CGI_DIR, "--ftp-port",          "0",      "--http-port", "0",
            "--settings",    settingsFile};
        std::vector<char*> argv;
        // argv points into the strings held by args, so args must stay alive until posix_spawn has
        // run.
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e)
            envText.emplace_back(*e);
        // Appended after the inherited entries.
        envText.push_back(std::string("ZEPHRON_FTP_PASSWORD=") + kTestPassword);
        std::vector<char*> env;
        for (auto& e : envText)
            env.push_back(e.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // The child's stdout is server.log, truncated at each start. Duplicating it onto fd 2
        // sends stderr there too, so log() shows both.
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        // On spawn failure pid_ goes back to 0, which skips the wait loop below and the kill in
        // the destructor.
        if (posix_spawn(&pid_, kPython, &files, nullptr, argv.data(), env.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&files);
        // Polls at most 400 × 50 ms, that is 20 seconds, for the settings file to appear.
        for (int i = 0; i < 400 && pid_ != 0 && !std::filesystem::exists(settingsFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // If the file never appeared, the stream fails to open, settings_ stays empty and
        // running() reports false.
        std::ifstream in(settingsFile);
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq != std::string::npos)
                settings_[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    // SIGTERM asks the script to stop, and waitpid blocks until the child has exited and is
    // reaped.
    ~RankingServer() {
        if (pid_ != 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    RankingServer(const RankingServer&) = delete;
    RankingServer& operator=(const RankingServer&) = delete;

    // A "web" entry shows that the settings file was written and read.
    bool running() const { return settings_.count("web") == 1; }
    std::string setting(const std::string& key) const {
        const auto it = settings_.find(key);
        return it == settings_.end() ? std::string() : it->second;
    }
    // std::stoi throws std::invalid_argument if "port" is missing, because setting() then returns
    // "".
    int ftpPort() const { return std::stoi(setting("port")); }
    std::string web() const { return setting("web"); }
    // The same folder that the constructor passed to the script as --root.
    std::filesystem::path deployment() const { return root_ / "deploy"; }
    std::string log() const {
        std::ifstream in(root_ / "server.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path root_;
    pid_t pid_ = 0;
    std::map<std::string, std::string> settings_;
};

struct HttpAnswer {
    // Stays 0 when no HTTP response arrived at all.
    long status = 0;
    std::string body;
};

// libcurl write callback. It appends size × count bytes to the std::string given as write data,
// and returns that full count so curl does not treat the transfer as failed.
inline std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A GET (or, with `post`, a POST) of a loopback address.
inline HttpAnswer HttpGet(const std::string& url, bool post = false) {
    HttpAnswer answer;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only http is allowed. NOPROXY "*" makes loopback requests bypass any proxy set in the
    // environment. NOSIGNAL lets many threads call this at once.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    if (post)
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "userid=abc123&level=1&serial=1234");
    // 4xx and 5xx replies still return CURLE_OK here, so their code is recorded. Only transport
    // failures leave the status at 0.
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_cleanup(curl);
    return answer;
}

// Raw FTP calls for the folder rules (the game's own client only says whether it connected):
// true when the server accepted the transfer.
inline bool FtpPut(const RankingServer& s, const std::string& remotePath, const std::string& bytes) {
    // Tracks how many of the bytes the read callback has already handed to curl.
    struct Source {
        const std::string* bytes;
        std::size_t at = 0;
    } source{&bytes};
    CURL* curl = curl_easy_init();
    const std::string url = "ftp://127.0.0.1:" + std::to_string(s.ftpPort()) + "/%2F" + remotePath.substr(1);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, s.setting("user").c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, s.setting("password").c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // The unary + turns the captureless lambda into a plain function pointer, which the variadic
    // curl_easy_setopt needs.
    curl_easy_setopt(
        curl, CURLOPT_READFUNCTION, +[](char* out, std::size_t size, std::size_t n, void* p) {
            auto* src = static_cast<Source*>(p);
            // Example: for 258 bytes and a larger buffer, the first call copies 258 and the next
            // returns 0, which ends the upload.
            const std::size_t take = std::min(size * n, src->bytes->size() - src->at);
            std::copy_n(src->bytes->data() + src->at, take, out);
            src->at += take;
            return take;
        });
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    // A refusal reply from the server makes curl_easy_perform return an error, so this is false.
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok;
}

// A download or a listing (a path ending in "/"); true when the server allowed it.
inline bool FtpGet(const RankingServer& s, const std::string& remotePath, std::string* bytes = nullptr) {
    // Takes the downloaded data when the caller passes no string, so the transfer still has
    // somewhere to write.
    std::string sink;
    CURL* curl = curl_easy_init();
    const std::string url = "ftp://127.0.0.1:" + std::to_string(s.ftpPort()) + "/%2F" + remotePath.substr(1);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, s.setting("user").c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, s.setting("password").c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, bytes ? bytes : &sink);
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok;
}

// A bare FTP control connection: logs in, sends each command and returns each reply's last line
// (no data connection is opened: commands that need one are answered before it is asked for).
inline std::vector<std::string> FtpReplies(const RankingServer& s, const std::vector<std::string>& commands) {
    // Returns only the replies to the caller's commands; the USER and PASS replies are dropped at
    // the end. The result is empty when the connection fails.
    std::vector<std::string> replies;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(s.ftpPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The 30-second SO_RCVTIMEO makes a silent server end recv with an error, so reply() returns
    // "" instead of blocking forever.
    timeval wait{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return replies;
    }
    std::string pending;
    // One whole reply: lines up to the one that starts with three digits and a space.
    const auto reply = [&]() {
        for (;;) {
            std::size_t end;
            // pending keeps bytes read past one reply for the next call. Continuation lines such
            // as "230-Welcome" have '-' at index 3 and are skipped. For example, "230-Hi\r\n230
            // OK\r\n" yields "230 OK".
            while ((end = pending.find("\r\n")) != std::string::npos) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                if (line.size() >= 4 && line[3] == ' ')
                    return line;
            }
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // A closed connection or a timeout yields "" for this reply.
            if (n <= 0)
                return std::string();
            pending.append(buffer, static_cast<std::size_t>(n));
        }
    };
    std::vector<std::string> all{"USER " + s.setting("user"), "PASS " + s.setting("password")};
    all.insert(all.end(), commands.begin(), commands.end());
    // Reading the greeting first pairs each later reply with the command just sent.
    reply();  // the greeting
    for (const std::string& command : all) {
        const std::string line = command + "\r\n";
        // MSG_NOSIGNAL prevents SIGPIPE if the server has closed the connection. A short send ends
        // the loop, so fewer replies than commands can come back.
        if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
            break;
        replies.push_back(reply());
    }
    ::close(fd);
    // The min keeps the erase in range when fewer than two replies were collected.
    replies.erase(replies.begin(), replies.begin() + std::min<std::size_t>(2, replies.size()));
    return replies;
}

}  // namespace zephron::server::test
