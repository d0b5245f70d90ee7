// The periodic tick on the window thread, in place of the multimedia timer. The period never
// drifts or rounds to whole milliseconds, and a tick that falls due while the previous one is
// still waiting or running is dropped, never queued behind it. Where the kernel has a periodic
// timer that can be waited on with the window's other events (a timerfd on Linux), the window
// thread waits on it itself: one wake-up a tick, as punctual as the kernel's timer. Elsewhere a
// pacing thread waits for absolute deadlines and hands each tick to the window thread.
//
// The pacing thread is made once, at the first start, and asks for real-time scheduling then
// (realtime_thread.h); between runs it sleeps without a timeout, so nothing wakes while no
// ball is in play. Where it got real-time scheduling it raises the window thread (the thread
// the timer was made on) just below itself for each run and watches it (busy_watch.h); the
// window thread is lowered again when the run stops.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/ports.h"
#include "kit/busy_watch.h"
#include "kit/kernel_tick_timer.h"
#include "kit/realtime_thread.h"

namespace zephron::kit {

enum class TickPriority {
    AskForRealtime,  // the game: the best scheduling the system grants
    Normal,          // ordinary priority (the benchmark's comparison)
};

enum class TickSource {
    Best,          // the kernel's timer on the window thread where there is one, else the pacing thread
    PacingThread,  // ticks handed over by the pacing thread, as on Windows (tests and the benchmark)
};

class QtTickTimer final : public QObject, public core::TickTimer {
    Q_OBJECT
  public:
    explicit QtTickTimer(QObject* parent = nullptr);
    QtTickTimer(std::unique_ptr<RealtimePlatform> platform, TickPriority priority,
                TickSource source = TickSource::Best, QObject* parent = nullptr);
    ~QtTickTimer() override;

    int minPeriod() const override { return 1; }
    int maxPeriod() const override { return 1000; }
    bool start(int periodMs, std::function<void()> onTick) override;
    void stop() override;

    // Runs after every tick, e.g. to repaint what the tick changed.
    void setAfterEach(std::function<void()> afterEach) { afterEach_ = std::move(afterEach); }

    // How the pacing thread runs. Makes the thread if there is none yet and waits until it has
    // asked the system (at most the broker's short timeout).
    TickSchedulingResult scheduling();

    // Whether the window thread is at real-time priority now.
    bool windowThreadRaised();

    // How many runs have had the window thread lowered early because it kept a core busy.
    int windowThreadLoweredRuns() const { return loweredRuns_; }

    // Whether the window thread waits on the kernel's timer itself (false: the pacing thread
    // hands the ticks over).
    bool ticksFromKernelTimer() const { return kernelTimer_ != nullptr; }

  private:
    bool ensurePacer();
    void pace();
    // The pacing thread's two ways through a run, with mutex_ held.
    void handOverTicks(std::unique_lock<std::mutex>& lock, unsigned run);
    void watchWindowThread(std::unique_lock<std::mutex>& lock, unsigned run);
    // Under mutex_: run `run` has stopped, been replaced, or the timer is going away.
    bool runOver(unsigned run) const;
    void checkWindowThread();
    void fire(unsigned generation);
    // On the pacing thread at the start of run `run`, with `lock` held on entry and on return.
    void raiseWindowThread(std::unique_lock<std::mutex>& lock, const TickSchedulingResult& got, unsigned run);
    // Under mutex_.
    void lowerWindowThread();

    std::unique_ptr<RealtimePlatform> platform_;
    const TickPriority priority_;
    const std::unique_ptr<KernelTickTimer> kernelTimer_;  // none where the system has no such timer
    std::function<void()> onTick_;
    std::function<void()> afterEach_;
    std::thread pacer_;

    // The thread the ticks run on, and a reader of its CPU time (empty where there is none).
    const std::uint64_t windowThread_;
    const std::function<std::chrono::microseconds()> windowCpu_;

    // Shared with the pacing thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;     // to the pacer: a run starts or stops, or the timer goes
    std::condition_variable decided_;  // from the pacer: its scheduling is known
    bool quitting_ = false;
    bool running_ = false;
    bool handOver_ = true;  // the pacing thread hands the ticks over in this run
    int period_ = 0;
    unsigned run_ = 0;  // the generation of the run the pacer serves
    std::optional<TickSchedulingResult> scheduling_;
    bool windowRaised_ = false;
    BusyWatch windowBusy_{kWindowThreadBusyBudget, kWindowThreadBusyWindow};
    std::atomic<int> loweredRuns_{0};

    std::atomic<bool> tickWaiting_{false};
    unsigned generation_ = 0;  // read and written on the window thread only
};

}  // namespace zephron::kit
