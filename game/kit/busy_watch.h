// While a ball flies the window thread runs at real-time priority, just below the pacing thread,
// so that its ticks do not wait behind ordinary programs. That is only safe while the window
// thread does a tick's work and goes back to waiting: a thread that keeps a core busy at
// real-time priority holds that core from every ordinary program. The pacing thread, which is
// above it and so always gets to run, reads the window thread's CPU time every few milliseconds;
// once the thread has used more than its budget within one window of wall time it is lowered
// for the rest of the run.
#pragma once

#include <chrono>

namespace zephron::kit {

class BusyWatch {
  public:
    using Clock = std::chrono::steady_clock;

    BusyWatch(std::chrono::microseconds budget, std::chrono::microseconds window)
        : budget_(budget), window_(window) {}

    // Starts a window at `now`, the watched thread having used `cpu` so far.
    void restart(Clock::time_point now, std::chrono::microseconds cpu);

    // True when the thread has used more than the budget since the current window began. A
    // window that has passed within its budget is followed by a new one from `now`.
    bool overBudget(Clock::time_point now, std::chrono::microseconds cpu);

  private:
    std::chrono::microseconds budget_;
    std::chrono::microseconds window_;
    Clock::time_point windowStart_{};
    std::chrono::microseconds cpuAtStart_{0};
};

// A tick's work with its repaint takes well under a millisecond: 40 ms of CPU within 100 ms is
// a thread doing something else. Either way it is lowered long before the kernel's real-time
// CPU limit (200 ms without sleeping, as the desktop's broker sets it) would end the program.
inline constexpr std::chrono::microseconds kWindowThreadBusyBudget{40000};
inline constexpr std::chrono::microseconds kWindowThreadBusyWindow{100000};

}  // namespace zephron::kit
