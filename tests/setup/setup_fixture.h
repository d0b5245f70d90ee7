// Shared pieces of the installer tests: a sandbox with its own HOME and temporary folder, the
// Linux host pointed at it, a scheduler that runs timed steps on a virtual clock, and a UI that
// records what the run shows and answers its questions from the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <queue>

#include <unistd.h>
#include <string>
#include <vector>

#include "setup/linux/linux_host.h"
#include "setup/model/install_ui.h"
#include "setup/model/scheduler.h"

namespace zephron::setup::testing {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A folder tree of its own per test: root/home is HOME, root/tmp the temporary folder,
// root/dist the distribution folder.
class Sandbox {
  public:
    Sandbox() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "setup_test_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/' || c == '<' || c == '>' || c == '*') {
                c = '_';
            }
        }
        root_ = fs::temp_directory_path() / name;
        fs::remove_all(root_);
        fs::create_directories(Home());
        fs::create_directories(Temporary());
        fs::create_directories(Dist());
    }
    ~Sandbox() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path Root() const { return root_; }
    fs::path Home() const { return root_ / "home"; }
    fs::path Temporary() const { return root_ / "tmp"; }
    fs::path Dist() const { return root_ / "dist"; }
    std::string HomeText() const { return Home().string() + "/"; }
    // The Windows folder of the Linux host: the installer's state folder.
    std::string StateFolder() const { return HomeText() + ".local/state/ventrel/"; }
    std::string ProgramFiles() const { return HomeText() + ".local/opt/"; }

    LinuxEnvironment Environment() const {
        LinuxEnvironment environment;
        const std::map<std::string, std::string> variables = {{"HOME", Home().string()},
                                                              {"TMPDIR", Temporary().string()}};
        environment.variable = [variables](const std::string& name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            if (found == variables.end()) {
                return std::nullopt;
            }
            return found->second;
        };
        environment.root = false;
        return environment;
    }

  private:
    fs::path root_;
};

// The Linux host with a free-space answer the test can set.
class SandboxHost : public LinuxHost {
  public:
    explicit SandboxHost(const Sandbox& sandbox) : LinuxHost(sandbox.Environment()) {}
    std::optional<std::optional<std::uint64_t>> freeSpace;
    std::string programPath = "/bin/true";

    std::optional<std::uint64_t> FreeSpace(const std::string& folder) override {
        return freeSpace ? *freeSpace : LinuxHost::FreeSpace(folder);
    }
    std::string ProgramPath() override { return programPath; }
    bool OpenWithShell(const std::string& program, const std::string& parameters) override {
        opened.push_back(program + "|" + parameters);
        return openSucceeds;
    }
    bool OfferRestart() override {
        ++restartOffers;
        return acceptRestart;
    }
    std::vector<std::string> opened;
    int restartOffers = 0;
    bool acceptRestart = false;
    bool openSucceeds = true;
};

// Timed steps on a virtual clock: nothing runs until the test lets time pass.
class ManualScheduler : public Scheduler {
  public:
    void After(int milliseconds, std::function<void()> step) override {
        queue_.push({now_ + milliseconds, sequence_++, std::move(step)});
    }
    // Runs the due steps in time order until none is left; false when `limit` steps ran.
    bool RunUntilIdle(int limit = 100000) {
        int steps = 0;
        RunUntil([&] { return queue_.empty() || steps++ == limit; });
        return queue_.empty();
    }
    // Runs steps until `done` holds; false when the queue ran dry first.
    bool RunUntil(const std::function<bool()>& done) {
        while (!done()) {
            if (queue_.empty()) {
                return false;
            }
            Entry entry = queue_.top();
            queue_.pop();
            now_ = entry.time;
            entry.step();
        }
        return true;
    }
    std::int64_t Now() const { return now_; }
    bool Idle() const { return queue_.empty(); }

  private:
    struct Entry {
        std::int64_t time;
        std::uint64_t sequence;
        std::function<void()> step;
        bool operator<(const Entry& other) const {
            return time != other.time ? time > other.time : sequence > other.sequence;
        }
    };
    std::priority_queue<Entry> queue_;
    std::int64_t now_ = 0;
    std::uint64_t sequence_ = 0;
};

// Records everything the run shows; answers each question at once through `answer`
// (default: Yes and OK).
class RecordingUi : public InstallUi {
  public:
    explicit RecordingUi(const ManualScheduler& clock) : clock_(clock) {}

    std::function<Answer(const Message&)> answer = [](const Message& message) {
        return message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    };
    std::vector<Message> asked;
    std::vector<std::pair<std::int64_t, std::string>> statuses;
    std::vector<std::string> progress;
    std::vector<int> percents;
    std::vector<std::pair<std::int64_t, std::string>> windowEvents;
    std::optional<RunOutcome> ended;
    std::string failureTitle;
    std::string failureText;
    std::function<void()> continueFailureView;
    bool abortEnabled = false;

    void Ask(const Message& message, std::function<void(Answer)> answered) override {
        asked.push_back(message);
        answered(answer(message));
    }
    void SetMainWindowVisible(bool visible) override { Event(visible ? "main shown" : "main hidden"); }
    void SetStatusWindowVisible(bool visible) override { Event(visible ? "status shown" : "status hidden"); }
    void SetStatusMessage(const std::string& text) override { statuses.push_back({clock_.Now(), text}); }
    void SetProgressVisible(bool visible) override { Event(visible ? "progress shown" : "progress hidden"); }
    void SetProgress(int percent, const std::string& text) override {
        percents.push_back(percent);
        progress.push_back(text);
    }
    void SetAbortEnabled(bool enabled) override {
        abortEnabled = enabled;
        Event(enabled ? "abort on" : "abort off");
    }
    void ShowFailureDetails(const std::string& title, const std::string& text,
                            std::function<void()> continued) override {
        failureTitle = title;
        failureText = text;
        continueFailureView = std::move(continued);
        Event("failure view");
    }
    void RunEnded(RunOutcome outcome) override {
        ended = outcome;
        Event("ended");
    }

    bool AskedWithTitle(const std::string& title) const {
        for (const Message& message : asked) {
            if (message.title == title) {
                return true;
            }
        }
        return false;
    }
    bool ShowedStatus(const std::string& text) const {
        for (const auto& [time, status] : statuses) {
            if (status == text) {
                return true;
            }
        }
        return false;
    }

  private:
    void Event(const std::string& what) { windowEvents.push_back({clock_.Now(), what}); }
    const ManualScheduler& clock_;
};

}  // namespace zephron::setup::testing
