#include "kit/qt_tick_timer.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>

namespace zephron::kit {

QtTickTimer::QtTickTimer(QObject* parent) : QObject(parent) {}

QtTickTimer::~QtTickTimer() {
    stop();
}

bool QtTickTimer::start(int periodMs, std::function<void()> onTick) {
    stop();
    onTick_ = std::move(onTick);
    const unsigned generation = ++generation_;
    const int period = std::clamp(periodMs, minPeriod(), maxPeriod());
    try {
        pacer_ = std::thread([this, period, generation] { pace(period, generation); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void QtTickTimer::stop() {
    if (!pacer_.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    pacer_.join();
    stopping_ = false;
    ++generation_;  // a tick already handed over belongs to the stopped timer and is ignored
    tickWaiting_ = false;
}

void QtTickTimer::pace(int periodMs, unsigned generation) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto deadline = Clock::now() + period;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (wake_.wait_until(lock, deadline, [this] { return stopping_; }))
            return;
        if (!tickWaiting_.exchange(true)) {
            QMetaObject::invokeMethod(
                this, [this, generation] { fire(generation); }, Qt::QueuedConnection);
        }
        deadline += period;
        const auto now = Clock::now();
        if (deadline < now)
            deadline = now + period;  // fell behind: keep the rhythm from here
    }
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
