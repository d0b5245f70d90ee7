// The installer without windows: the pages, the install or uninstall run and its questions on
// a console. Unattended, the pages are passed with their defaults, questions get fixed answers
// (see Answer below) and the run's pauses take no time.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "setup/model/host.h"
#include "setup/model/install_ui.h"
#include "setup/model/scheduler.h"

namespace zephron::setup {

struct ConsoleOptions {
    bool unattended = false;
    std::optional<std::string> folder;  // the install folder instead of the proposed one
};

class ConsoleDriver : public InstallUi, public Scheduler {
  public:
    ConsoleDriver(Host& host, std::ostream& out, std::istream& in, ConsoleOptions options);

    // Runs the installer as the program folder `sourceFolder` and the command line `arguments`
    // ask; the exit code: 0 done, 1 could not start, 2 stopped or aborted.
    int Run(const std::string& sourceFolder, const std::vector<std::string>& arguments);

    void After(int milliseconds, std::function<void()> step) override;
    void Ask(const Message& message, std::function<void(Answer)> answered) override;
    void SetMainWindowVisible(bool visible) override;
    void SetStatusWindowVisible(bool visible) override;
    void SetStatusMessage(const std::string& text) override;
    void SetProgressVisible(bool visible) override;
    void SetProgress(int percent, const std::string& text) override;
    void SetAbortEnabled(bool enabled) override;
    void ShowFailureDetails(const std::string& title, const std::string& text,
                            std::function<void()> continued) override;
    void RunEnded(RunOutcome outcome) override;

  private:
    Answer Choose(const Message& message);
    // Runs the timed steps in order until the run has ended.
    void RunSteps();

    Host& host_;
    std::ostream& out_;
    std::istream& in_;
    ConsoleOptions options_;
    std::int64_t now_ = 0;
    std::uint64_t sequence_ = 0;
    std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> steps_;
    std::optional<RunOutcome> outcome_;
    int lastPercent_ = -1;
};

}  // namespace zephron::setup
