// The install run's pause, which can also end a step, shared by the files that make up the run.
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

}  // namespace zephron::setup
