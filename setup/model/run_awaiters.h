// Awaiters shared by the install and uninstall runs: a plain pause on the scheduler, a question
// in a message box and the failure view. Each holds a weak "alive" mark of its run, so a run
// destroyed while it waits is never resumed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "setup/model/install_ui.h"
#include "setup/model/scheduler.h"

namespace zephron::setup {

// A pause of some milliseconds on the scheduler.
class PauseAwaiter {
  public:
    PauseAwaiter(Scheduler& scheduler, int milliseconds, std::weak_ptr<bool> alive)
        : scheduler_(scheduler), milliseconds_(milliseconds), alive_(std::move(alive)) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        scheduler_.After(milliseconds_, [alive = alive_, handle] {
            if (alive.lock()) {
                handle.resume();
            }
        });
    }
    void await_resume() const {}

  private:
    Scheduler& scheduler_;
    int milliseconds_;
    std::weak_ptr<bool> alive_;
};

// The one open question of a run. An answer that comes late (to an earlier question) or twice
// is ignored.
struct OpenQuestion {
    std::uint64_t number = 0;
    Answer answer = Answer::No;
    bool answered = false;
    bool suspended = false;
};

// A message box; resumes the run with the answer, at once when it was given synchronously.
// The awaiter holds nothing that needs destroying: the answer is kept in the run's OpenQuestion.
class QuestionAwaiter {
  public:
    QuestionAwaiter(InstallUi& ui, OpenQuestion& open, std::weak_ptr<bool> alive, const Message& message)
        : ui_(ui), open_(open), alive_(std::move(alive)), message_(&message) {}
    bool await_ready() const { return false; }
    bool await_suspend(std::coroutine_handle<> handle) {
        const std::uint64_t number = ++open_.number;
        open_.answered = false;
        open_.suspended = false;
        OpenQuestion* open = &open_;
        ui_.Ask(*message_, [open, number, handle, alive = alive_](Answer answer) {
            if (!alive.lock() || open->number != number || open->answered) {
                return;
            }
            open->answer = answer;
            open->answered = true;
            if (open->suspended) {
                handle.resume();
            }
        });
        if (open_.answered) {
            return false;
        }
        open_.suspended = true;
        return true;
    }
    Answer await_resume() const { return open_.answer; }

  private:
    InstallUi& ui_;
    OpenQuestion& open_;
    std::weak_ptr<bool> alive_;
    const Message* message_;
};

// The failure view of the main window, until "続行(&C)" is pressed.
class FailureViewAwaiter {
  public:
    FailureViewAwaiter(InstallUi& ui, std::string title, const std::string& log, std::weak_ptr<bool> alive)
        : ui_(ui), title_(std::move(title)), log_(log), alive_(std::move(alive)) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        ui_.ShowFailureDetails(title_, log_, [handle, alive = alive_] {
            if (alive.lock()) {
                handle.resume();
            }
        });
    }
    void await_resume() const {}

  private:
    InstallUi& ui_;
    std::string title_;
    const std::string& log_;
    std::weak_ptr<bool> alive_;
};

}  // namespace zephron::setup
