/*
 * Moves single files to and from an FTP server with libcurl, using a fresh easy handle for each
 * attempt. Every transfer gets the same endpoint options, and a header callback watches the
 * server's replies for a successful login, which is what callers get back as success. A download
 * goes into a LocalFile that is created only when the first data arrives, is never written over an
 * existing file, is bounded by a byte limit and is removed when the transfer fails.
 * FtpDownloadUpTo tries an unreachable server again a set number of times.
 */
#include "internet/model/curl_file_transfer.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "core/binary_io.h"

namespace zephron::internet {
namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    // call_once makes curl_global_init run exactly once, even when handles are first made from
    // several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// Opens a file by its UTF-8 path; "x" in the mode refuses an existing file.
std::FILE* openFile(const std::string& utf8Path, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(core::pathFromUtf8(utf8Path).c_str(), wideMode.c_str());
#else
    return std::fopen(core::pathFromUtf8(utf8Path).c_str(), mode);
#endif
}

Handle newHandle() {
    initialiseCurlOnce();
    return Handle(curl_easy_init(), &curl_easy_cleanup);
}

long wholeSeconds(int ms) {
    // Rounds milliseconds up to whole seconds and never goes below one: 1500 gives 2, and 0 gives
    // 1.
    return std::max(1L, static_cast<long>((ms + 999) / 1000));
}

// The server's replies pass here; "230" is the reply to a successful login.
struct Session {
    bool loggedIn = false;
};

size_t onReply(char* data, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    // Each reply line arrives here on its own, so a line such as "230 Logged in" marks the
    // session; any other reply code leaves the flag as it was.
    if (n >= 3 && data[0] == '2' && data[1] == '3' && data[2] == '0')
        static_cast<Session*>(user)->loggedIn = true;
    return n;
}

// The local file of a download, made only when the first bytes arrive and never over an
// existing file.
struct LocalFile {
    std::string path;
    std::uint64_t maxBytes = UINT64_MAX;
    std::uint64_t written = 0;
    std::FILE* out = nullptr;
    bool created = false;
    bool refused = false;

    bool open() {
        // "x" fails when the path exists, so a file that appears after the earlier existence check
        // is still not overwritten.
        out = openFile(path, "wbx");
        if (out == nullptr) {
            refused = true;
            return false;
        }
        created = true;
        return true;
    }
    void close() {
        if (out != nullptr)
            std::fclose(out);
        out = nullptr;
    }
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<LocalFile*>(user);
    const size_t n = size * count;
    // Past the bound of its format the stream is cut at once, whatever the server announced.
    if (n > file->maxBytes - file->written)
        return 0;
    if (file->out == nullptr && (file->refused || !file->open()))
        return 0;  // ends the transfer
    const size_t done = std::fwrite(data, 1, n, file->out);
    file->written += done;
    return done;
}

size_t onRead(char* data, size_t size, size_t count, void* user) {
    // libcurl expects a byte count, but fread counts whole items, so the result is scaled by size;
    // zero at end of file ends the upload.
    return std::fread(data, size, count, static_cast<std::FILE*>(user)) * size;
}

void commonOptions(CURL* curl, const std::string& url, const FtpEndpoint& endpoint, Session& session) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Restricting the protocols keeps the built URL from being served under any other scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, endpoint.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, endpoint.password.c_str());
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");  // active mode, on the control connection's address
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &session);
}

}  // namespace

CurlFileTransfer::CurlFileTransfer(FtpEndpoint endpoint, FtpTimeouts timeouts)
    : endpoint_(std::move(endpoint)), timeouts_(timeouts) {}

std::string CurlFileTransfer::urlFor(const std::string& remotePath) const {
    const bool ipv6 = endpoint_.host.find(':') != std::string::npos;
    std::string url = "ftp://" + (ipv6 ? "[" + endpoint_.host + "]" : endpoint_.host) + ":" +
                      std::to_string(endpoint_.port) + "/%2F";
    Handle curl = newHandle();
    // Leading slashes are skipped. Each segment between slashes is escaped on its own so the
    // separators survive; a doubled slash gives an empty segment, and a trailing slash adds
    // nothing.
    std::size_t start = remotePath.find_first_not_of('/');
    bool first = true;
    while (start != std::string::npos && start < remotePath.size()) {
        const std::size_t end = remotePath.find('/', start);
        const std::string part =
            remotePath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!first)
            url += "/";
        first = false;
        char* escaped = curl_easy_escape(curl.get(), part.c_str(), static_cast<int>(part.size()));
        if (escaped != nullptr) {
            url += escaped;
            curl_free(escaped);
        }
        start = end == std::string::npos ? end : end + 1;
    }
    return url;
}

CurlFileTransfer::Attempt CurlFileTransfer::downloadOnce(const std::string& remotePath,
                                                         const std::string& localPath,
                                                         std::uint64_t maxBytes) {
    Handle curl = newHandle();
    // A handle that cannot be made counts as Refused, so that attempt is not repeated.
    if (!curl)
        return Attempt::Refused;
    Session session;
    LocalFile file{localPath, maxBytes};
    // An existing file stays as it is: the transfer then moves nothing.
    file.refused = core::fileExists(localPath);
    const std::string url = urlFor(remotePath);
    commonOptions(curl.get(), url, endpoint_, session);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connectMs));
    // The response timeout option takes whole seconds, hence the rounding up.
    curl_easy_setopt(curl.get(), CURLOPT_SERVER_RESPONSE_TIMEOUT, wholeSeconds(timeouts_.responseMs));
    curl_easy_setopt(curl.get(), CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(timeouts_.dataMs));
    // A transfer that stays below one byte per second for the whole data timeout is aborted as
    // stalled.
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, wholeSeconds(timeouts_.dataMs));
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.totalMs));
    // libcurl takes this limit as a signed 64-bit value, so an unbounded UINT64_MAX is not passed
    // on.
    if (maxBytes < static_cast<std::uint64_t>(INT64_MAX))  // a size the server announces ends it early
        curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &file);
    const CURLcode result = curl_easy_perform(curl.get());
    file.close();

    std::error_code ec;
    if (result != CURLE_OK && file.created) {
        // A transfer cut short leaves nothing behind rather than half a file.
        std::filesystem::remove(core::pathFromUtf8(localPath), ec);
    } else if (result == CURLE_OK && !file.created && !file.refused) {
        // The remote file was empty: so is the local one.
        if (file.open())
            file.close();
    }
    // A login reply that was seen counts as success even when the transfer then failed or moved
    // nothing, and such an attempt is not repeated.
    if (session.loggedIn)
        return Attempt::Connected;
    // Only a server that could not be reached is tried again; a refused login is final.
    switch (result) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return Attempt::Unreachable;
        default:
            return Attempt::Refused;
    }
}

bool CurlFileTransfer::FtpDownload(const std::string& remotePath, const std::string& localPath) {
    return FtpDownloadUpTo(remotePath, localPath, UINT64_MAX);
}

bool CurlFileTransfer::FtpDownloadUpTo(const std::string& remotePath, const std::string& localPath,
                                       std::uint64_t maxBytes) {
    if (endpoint_.host.empty())
        return false;
    // Makes connectRetries plus one attempts in all: with 2 retries, attempts 0, 1 and 2 run, with
    // a back-off pause before each repeat.
    for (int attempt = 0;; ++attempt) {
        const Attempt a = downloadOnce(remotePath, localPath, maxBytes);
        if (a == Attempt::Connected)
            return true;
        if (a == Attempt::Refused || attempt >= timeouts_.connectRetries)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(timeouts_.retryBackOffMs));
    }
}

bool CurlFileTransfer::FtpUpload(const std::string& remotePath, const std::string& localPath) {
    if (endpoint_.host.empty())
        return false;
    // The local file is opened before any connection, so a missing file fails without contacting
    // the server.
    std::FILE* in = openFile(localPath, "rb");
    if (in == nullptr)
        return false;
    Handle curl = newHandle();
    if (!curl) {
        std::fclose(in);
        return false;
    }
    Session session;
    const std::string url = urlFor(remotePath);
    commonOptions(curl.get(), url, endpoint_, session);
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &onRead);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, in);
    curl_easy_perform(curl.get());
    std::fclose(in);
    // Success here comes from the login reply alone and tells only that the server accepted the
    // credentials.
    return session.loggedIn;
}

}  // namespace zephron::internet
