#include "kit/qt_tick_timer.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>

namespace zephron::kit {

QtTickTimer::QtTickTimer(QObject* parent)
    : QtTickTimer(SystemRealtimePlatform(), TickPriority::AskForRealtime, TickSource::Best, parent) {}

QtTickTimer::QtTickTimer(std::unique_ptr<RealtimePlatform> platform, TickPriority priority, TickSource source,
                         QObject* parent)
    : QObject(parent),
      platform_(std::move(platform)),
      priority_(priority),
      kernelTimer_(source == TickSource::Best ? KernelTickTimer::Make([this] { fire(generation_); })
                                              : nullptr),
      windowThread_(platform_->currentThreadId()),
      windowCpu_(platform_->cpuClockOfCallingThread()) {}

QtTickTimer::~QtTickTimer() {
    stop();
    if (!pacer_.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_all();
    pacer_.join();
}

bool QtTickTimer::ensurePacer() {
    if (pacer_.joinable())
        return true;
    try {
        pacer_ = std::thread([this] { pace(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool QtTickTimer::start(int periodMs, std::function<void()> onTick) {
    stop();
    if (!ensurePacer())
        return false;
    onTick_ = std::move(onTick);
    const int period = std::clamp(periodMs, minPeriod(), maxPeriod());
    const bool fromKernel = kernelTimer_ && kernelTimer_->arm(period);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        running_ = true;
        handOver_ = !fromKernel;
        period_ = period;
        run_ = ++generation_;
    }
    wake_.notify_all();
    return true;
}

void QtTickTimer::stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!running_)
            return;
        running_ = false;
        // Lowered here, not by the pacing thread later: what follows the run on this thread
        // (the end of a game, a dialog) runs at ordinary priority.
        if (windowRaised_)
            lowerWindowThread();
    }
    if (kernelTimer_)
        kernelTimer_->disarm();
    wake_.notify_all();
    ++generation_;  // a tick already handed over belongs to the stopped run and is ignored
    tickWaiting_ = false;
}

TickSchedulingResult QtTickTimer::scheduling() {
    if (!ensurePacer())
        return {};
    std::unique_lock<std::mutex> lock(mutex_);
    decided_.wait(lock, [this] { return scheduling_.has_value(); });
    return *scheduling_;
}

bool QtTickTimer::windowThreadRaised() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return windowRaised_;
}

void QtTickTimer::pace() {
    TickSchedulingResult got;
    if (priority_ == TickPriority::AskForRealtime)
        got = MakeTickThreadRealtime(*platform_);
    else
        platform_->tightenTimerSlack();

    std::unique_lock<std::mutex> lock(mutex_);
    scheduling_ = got;
    decided_.notify_all();
    for (;;) {
        wake_.wait(lock, [this] { return quitting_ || running_; });
        if (quitting_)
            return;
        const unsigned run = run_;
        platform_->beginTimerResolution();
        raiseWindowThread(lock, got, run);
        if (handOver_)
            handOverTicks(lock, run);
        else
            watchWindowThread(lock, run);
        platform_->endTimerResolution();
    }
}

void QtTickTimer::handOverTicks(std::unique_lock<std::mutex>& lock, unsigned run) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(period_);
    const auto runOver = [this, run] { return this->runOver(run); };
    auto deadline = Clock::now() + period;
    while (!wake_.wait_until(lock, deadline, runOver)) {
        checkWindowThread();
        if (!tickWaiting_.exchange(true)) {
            QMetaObject::invokeMethod(
                this, [this, run] { fire(run); }, Qt::QueuedConnection);
        }
        deadline += period;
        const auto now = Clock::now();
        if (deadline < now)
            deadline = now + period;  // fell behind: keep the rhythm from here
    }
}

void QtTickTimer::watchWindowThread(std::unique_lock<std::mutex>& lock, unsigned run) {
    // The window thread takes its ticks from the kernel's timer; this thread only wakes to watch
    // it while it is raised, and not at all otherwise.
    constexpr std::chrono::milliseconds kWatchEvery{10};
    const auto runOver = [this, run] { return this->runOver(run); };
    while (windowRaised_ && !wake_.wait_for(lock, kWatchEvery, runOver))
        checkWindowThread();
    wake_.wait(lock, runOver);
}

bool QtTickTimer::runOver(unsigned run) const {
    return quitting_ || !running_ || run_ != run;
}

void QtTickTimer::checkWindowThread() {
    if (!windowRaised_ || !windowBusy_.overBudget(std::chrono::steady_clock::now(), windowCpu_()))
        return;
    lowerWindowThread();
    ++loweredRuns_;
}

void QtTickTimer::raiseWindowThread(std::unique_lock<std::mutex>& lock, const TickSchedulingResult& got,
                                    unsigned run) {
    const int priority = WindowThreadPriority(got);
    // A thread that cannot be watched is not raised.
    if (priority < 1 || !windowCpu_)
        return;
    // The broker may take a moment to answer: the window thread must not wait for it in stop().
    lock.unlock();
    const bool raised = got.mode == TickScheduling::Broker
                            ? platform_->brokerMakeRealtime(windowThread_, priority)
                            : platform_->scheduleFifo(windowThread_, priority);
    lock.lock();
    if (!raised)
        return;
    windowRaised_ = true;
    if (runOver(run)) {
        lowerWindowThread();  // the run stopped while the request was out
        return;
    }
    windowBusy_.restart(std::chrono::steady_clock::now(), windowCpu_());
}

void QtTickTimer::lowerWindowThread() {
    platform_->scheduleNormal(windowThread_);
    windowRaised_ = false;
}

void QtTickTimer::fire(unsigned generation) {
    tickWaiting_ = false;
    if (generation != generation_)
        return;
    // The tick may restart the timer with a new callback: run a copy, never the one replaced.
    if (const std::function<void()> tick = onTick_)
        tick();
    if (afterEach_)
        afterEach_();
}

}  // namespace zephron::kit
