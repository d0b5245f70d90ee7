// Timed steps: the install run never waits in a loop; it asks to be called back later.
#pragma once

#include <functional>

namespace zephron::setup {

class Scheduler {
  public:
    virtual ~Scheduler() = default;
    // Calls `step` once after `milliseconds`, from the thread that owns the windows.
    virtual void After(int milliseconds, std::function<void()> step) = 0;
};

}  // namespace zephron::setup
