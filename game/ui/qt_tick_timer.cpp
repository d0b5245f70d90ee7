#include "qt_tick_timer.h"

#include <algorithm>

namespace zephron::ui {

QtTickTimer::QtTickTimer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &QtTickTimer::fire);
}

bool QtTickTimer::start(int periodMs, std::function<void()> onTick) {
    onTick_ = std::move(onTick);
    timer_.start(std::clamp(periodMs, minPeriod(), maxPeriod()));
    return timer_.isActive();
}

void QtTickTimer::stop() {
    timer_.stop();
}

void QtTickTimer::fire() {
    // The tick may restart the timer with a new callback: run a copy, never the one replaced.
    if (const std::function<void()> tick = onTick_)
        tick();
    if (afterEach_)
        afterEach_();
}

}  // namespace zephron::ui
