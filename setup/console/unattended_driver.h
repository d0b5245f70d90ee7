// The installer without windows (`setup --unattended`): the install or uninstall run of the
// model, driven to its end. Every page takes its default and every question its safe answer;
// a question that has none ends the run. What a person would read in the windows goes to
// standard output and to the log file. Plain C++ only, so that every host can use it.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <queue>
#include <string>
#include <vector>

#include "setup/console/unattended_options.h"
#include "setup/model/host.h"
#include "setup/model/install_ui.h"
#include "setup/model/scheduler.h"
#include "setup/model/setup_session.h"

namespace zephron::setup {

// `setup --unattended` as the program runs it: one installer at a time (`acquireSingleInstance`
// is asked once the command line is found sound), then the driver's run; the exit code.
int RunUnattendedSetup(Host& host, std::string sourceFolder, UnattendedOptions options,
                       const std::function<bool()>& acquireSingleInstance, std::ostream& out);

// The answer an unattended run gives to a question; nullopt when no answer is safe without a
// person (the run then ends). `repeated` says the same question was just asked.
std::optional<Answer> UnattendedAnswer(const Message& message, bool repeated);

class UnattendedDriver : public InstallUi, public Scheduler {
  public:
    UnattendedDriver(Host& host, std::string sourceFolder, UnattendedOptions options, std::ostream& out);

    // Runs the install or the uninstall to its end; the exit code (ExitCode).
    int Run();

    // InstallUi
    void Ask(const Message& message, std::function<void(Answer)> answered) override;
    void SetMainWindowVisible(bool) override {}
    void SetStatusWindowVisible(bool) override {}
    void SetStatusMessage(const std::string& text) override;
    void SetProgressVisible(bool) override {}
    void SetProgress(int percent, const std::string& text) override;
    void SetAbortEnabled(bool) override {}
    void ShowFailureDetails(const std::string& title, const std::string& text,
                            std::function<void()> continued) override;
    void RunEnded(RunOutcome outcome) override;

    // Scheduler: nobody reads the texts, so the pauses between steps take no time.
    void After(int milliseconds, std::function<void()> step) override;

  private:
    int Install();
    int Uninstall();
    // Runs the timed steps until none is left.
    void RunSteps();
    int ExitCodeFor(int failures);
    void Print(const std::string& text);

    struct Step {
        std::int64_t time;
        std::uint64_t sequence;
        std::function<void()> run;
        bool operator<(const Step& other) const {
            return time != other.time ? time > other.time : sequence > other.sequence;
        }
    };

    Host& host_;
    SetupSession session_;
    UnattendedOptions options_;
    std::ostream& out_;
    std::ofstream log_;
    std::priority_queue<Step> steps_;
    std::int64_t now_ = 0;
    std::uint64_t sequence_ = 0;
    int lastPercent_ = -1;
    std::string lastQuestion_;
    std::optional<RunOutcome> ended_;
    bool cancelled_ = false;
    bool warned_ = false;
};

}  // namespace zephron::setup
