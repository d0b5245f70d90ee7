// Debian's Chromium, started headless by a test with a fresh profile and driven over its
// DevTools pipe (--remote-debugging-pipe: JSON messages ended by a NUL byte on descriptors 3 and
// 4), so a test can size the window, load a page, ask the page's layout, take a picture and
// follow a download without any browser library.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace zephron::server::test {

constexpr const char* kChromium = "/usr/bin/chromium";

class HeadlessBrowser {
  public:
    // `profile` is a fresh folder for the browser's own files; its output goes to `log`.
    HeadlessBrowser(const std::filesystem::path& profile, const std::filesystem::path& log) {
        int toBrowser[2], fromBrowser[2];
        if (::pipe2(toBrowser, O_CLOEXEC) != 0 || ::pipe2(fromBrowser, O_CLOEXEC) != 0)
            return;
        // The browser's ends move above 3 and 4 first, so that putting one on 3 never closes
        // the other before it is put on 4.
        for (int* end : {&toBrowser[0], &fromBrowser[1]}) {
            const int high = ::fcntl(*end, F_DUPFD_CLOEXEC, 10);
            ::close(*end);
            *end = high;
        }
        std::vector<std::string> args{kChromium,
                                      "--headless",
                                      "--no-sandbox",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--no-proxy-server",
                                      "--hide-scrollbars",
                                      "--user-data-dir=" + profile.string(),
                                      "--remote-debugging-pipe",
                                      "about:blank"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        posix_spawn_file_actions_adddup2(&files, toBrowser[0], 3);
        posix_spawn_file_actions_adddup2(&files, fromBrowser[1], 4);
        if (posix_spawn(&pid_, kChromium, &files, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&files);
        ::close(toBrowser[0]);
        ::close(fromBrowser[1]);
        out_ = toBrowser[1];
        in_ = fromBrowser[0];
    }
    ~HeadlessBrowser() {
        if (pid_ != 0) {
            call("Browser.close");
            // The browser ends once it has closed its windows; a browser that hangs is ended.
            int status = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (::waitpid(pid_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, &status, 0);
                    break;
                }
                ::poll(nullptr, 0, 20);
            }
        }
        if (out_ >= 0)
            ::close(out_);
        if (in_ >= 0)
            ::close(in_);
    }
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    bool running() const { return pid_ != 0; }

    // Sends one command (to a page when `session` is given) and returns its answer: the
    // "result", or an object holding "error" when the browser refused it or did not answer.
    QJsonObject call(const QString& method, const QJsonObject& params = {}, const QString& session = {}) {
        QJsonObject message{{"id", ++lastId_}, {"method", method}, {"params", params}};
        if (!session.isEmpty())
            message["sessionId"] = session;
        QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
        bytes.append('\0');
        if (!writeAll(bytes))
            return {{"error", "the browser's pipe is closed"}};
        const int id = lastId_;
        while (auto reply = next()) {
            if (reply->contains("method")) {
                events_.push_back(*reply);
                continue;
            }
            if ((*reply)["id"].toInt() != id)
                continue;
            if (reply->contains("error"))
                return {{"error", (*reply)["error"]}};
            return (*reply)["result"].toObject();
        }
        return {{"error", "no answer from the browser"}};
    }

    // The parameters of the first event `method` (from `session` when given) that `matches`;
    // nothing when none came within the minute.
    std::optional<QJsonObject> waitForEvent(const QString& method, const QString& session = {},
                                            const std::function<bool(const QJsonObject&)>& matches = {}) {
        const auto fits = [&](const QJsonObject& e) {
            return e["method"].toString() == method &&
                   (session.isEmpty() || e["sessionId"].toString() == session) &&
                   (!matches || matches(e["params"].toObject()));
        };
        for (auto it = events_.begin(); it != events_.end(); ++it) {
            if (fits(*it)) {
                const QJsonObject found = (*it)["params"].toObject();
                events_.erase(it);
                return found;
            }
        }
        while (auto message = next()) {
            if (fits(*message))
                return (*message)["params"].toObject();
            if (message->contains("method"))
                events_.push_back(*message);
        }
        return std::nullopt;
    }

  private:
    bool writeAll(const QByteArray& bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::write(out_, bytes.data() + sent, static_cast<std::size_t>(bytes.size() - sent));
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // The next message from the browser; nothing when it sent none for a minute or closed.
    std::optional<QJsonObject> next() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (true) {
            const qsizetype end = buffer_.indexOf('\0');
            if (end >= 0) {
                const QJsonObject message = QJsonDocument::fromJson(buffer_.left(end)).object();
                buffer_.remove(0, end + 1);
                return message;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (in_ < 0 || left.count() <= 0)
                return std::nullopt;
            pollfd p{in_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[65536];
            const ssize_t n = ::read(in_, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, n);
        }
    }

    pid_t pid_ = 0;
    int out_ = -1;
    int in_ = -1;
    int lastId_ = 0;
    QByteArray buffer_;
    std::deque<QJsonObject> events_;
};

// One tab of the browser at a given window size.
class BrowserTab {
  public:
    explicit BrowserTab(HeadlessBrowser& browser) : browser_(browser) {
        const QString target =
            browser_.call("Target.createTarget", {{"url", "about:blank"}})["targetId"].toString();
        session_ =
            browser_.call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}})["sessionId"]
                .toString();
        browser_.call("Page.enable", {}, session_);
    }
    bool ok() const { return !session_.isEmpty(); }

    // A phone (`mobile`, which honours the page's viewport line) or a desktop window.
    void setSize(int width, int height, bool mobile) {
        browser_.call("Emulation.setDeviceMetricsOverride",
                      {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", mobile}},
                      session_);
        width_ = width;
        mobile_ = mobile;
    }

    // True once the page and its pictures have loaded.
    bool load(const std::string& url) {
        const QJsonObject nav =
            browser_.call("Page.navigate", {{"url", QString::fromStdString(url)}}, session_);
        if (nav.contains("error") || nav.contains("errorText"))
            return false;
        return browser_.waitForEvent("Page.loadEventFired", session_).has_value();
    }

    // The value of a script the test runs in the page (the pages themselves have none).
    QJsonValue evaluate(const QString& expression) {
        return browser_
            .call("Runtime.evaluate",
                  {{"expression", expression}, {"returnByValue", true}, {"userGesture", true}},
                  session_)["result"]
            .toObject()["value"];
    }

    // A PNG of the whole page at the tab's width.
    QByteArray screenshot() {
        const int height = evaluate("document.body.scrollHeight").toInt();
        setSize(width_, std::max(height, 100), mobile_);
        const QJsonObject shot = browser_.call("Page.captureScreenshot", {{"format", "png"}}, session_);
        return QByteArray::fromBase64(shot["data"].toString().toLatin1());
    }

  private:
    HeadlessBrowser& browser_;
    QString session_;
    int width_ = 1280;
    bool mobile_ = false;
};

}  // namespace zephron::server::test
