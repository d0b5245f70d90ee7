#include "kit/qt_scheduler.h"

using namespace zephron::core;

namespace zephron::kit {

// Each step gets its own single-shot precise QTimer, kept in a map by id; firing or cancelling
// removes the entry.
QtScheduler::~QtScheduler() {
    for (auto& [id, timer] : timers_)
        delete timer;
}

Scheduler::Id QtScheduler::after(int delayMs, std::function<void()> step) {
    const Id id = nextId_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, timer, step = std::move(step)] {
        // The entry is gone and the timer only scheduled for deletion before the step runs, so the
        // step may schedule or cancel freely.
        timers_.erase(id);
        timer->deleteLater();
        step();
        if (afterEach_)
            afterEach_();
    });
    timers_[id] = timer;
    timer->start(std::max(0, delayMs));
    return id;
}

void QtScheduler::cancel(Id id) {
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

}  // namespace zephron::kit
