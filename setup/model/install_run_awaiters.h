// The awaiters of the install run (its pauses, questions and the failure view), shared by the
// files that make up the run.
#pragma once

#include <coroutine>
#include <memory>

#include "setup/model/install_run.h"

namespace zephron::setup {

// A pause of some milliseconds on the scheduler. As the end of a step it first checks the
// abort signal (no pause when it is set) and tells the run whether to end.
class InstallRun::Pause {
  public:
    Pause(InstallRun& run, int milliseconds, bool endOfStep)
        : run_(run), milliseconds_(milliseconds), endOfStep_(endOfStep) {}
    bool await_ready() const { return endOfStep_ && run_.Stopped(); }
    void await_suspend(std::coroutine_handle<> handle) {
        run_.scheduler_.After(milliseconds_, [alive = std::weak_ptr<bool>(run_.alive_), handle] {
            if (alive.lock()) {
                handle.resume();
            }
        });
    }
    bool await_resume() const { return endOfStep_ && run_.Stopped(); }

  private:
    InstallRun& run_;
    int milliseconds_;
    bool endOfStep_;
};

// A message box; resumes the run with the answer, at once when it was given synchronously.
// The awaiter holds nothing that needs destroying: the answer is kept by the run (one question
// of the run is open at a time).
class InstallRun::Question {
  public:
    Question(InstallRun& run, const Message& message) : run_(run), message_(&message) {}
    bool await_ready() const { return false; }
    bool await_suspend(std::coroutine_handle<> handle) {
        const std::uint64_t number = ++run_.questionNumber_;
        run_.questionAnswered_ = false;
        run_.questionSuspended_ = false;
        InstallRun* run = &run_;
        run_.ui_.Ask(*message_,
                     [run, number, handle, alive = std::weak_ptr<bool>(run_.alive_)](Answer answer) {
                         if (!alive.lock() || run->questionNumber_ != number || run->questionAnswered_) {
                             return;
                         }
                         run->questionAnswer_ = answer;
                         run->questionAnswered_ = true;
                         if (run->questionSuspended_) {
                             handle.resume();
                         }
                     });
        if (run_.questionAnswered_) {
            return false;
        }
        run_.questionSuspended_ = true;
        return true;
    }
    Answer await_resume() const { return run_.questionAnswer_; }

  private:
    InstallRun& run_;
    const Message* message_;
};

// The failure view of the main window, until "続行(&C)" is pressed.
class InstallRun::FailureView {
  public:
    explicit FailureView(InstallRun& run) : run_(run) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        run_.ui_.ShowFailureDetails("作成・コピー処理失敗　詳細表示", run_.failureLog_,
                                    [handle, alive = std::weak_ptr<bool>(run_.alive_)] {
                                        if (alive.lock()) {
                                            handle.resume();
                                        }
                                    });
    }
    void await_resume() const {}

  private:
    InstallRun& run_;
};

}  // namespace zephron::setup
