/*
 * Runs a periodic tick and one-off delayed steps from a clock that moves only on request: start
 * and after just record due times, and advance, runUntil and runUntilIdle pull events through
 * runNext one at a time. runNext sets now to each event's due time before running it. Steps wait
 * in a map keyed by due time and id, so steps due at the same time run in the order they were
 * scheduled.
 */
#include "core/virtual_clock.h"

namespace zephron::core {

bool VirtualClock::start(int periodMs, std::function<void()> onTick) {
    // A forced failure is used up here, so only the one start after failNextStart fails.
    if (failNextStart_) {
        failNextStart_ = false;
        return false;
    }
    tickRunning_ = true;
    tickPeriod_ = periodMs;
    // The first tick falls one period after start, and restarting resets the phase.
    nextTick_ = now_ + periodMs;
    onTick_ = std::move(onTick);
    return true;
}

void VirtualClock::stop() {
    tickRunning_ = false;
}

Scheduler::Id VirtualClock::after(int delayMs, std::function<void()> step) {
    const Id id = nextId_++;
    steps_.emplace(std::pair{now_ + delayMs, id}, std::move(step));
    return id;
}

void VirtualClock::cancel(Id id) {
    // The map is keyed by time, so finding an id needs a scan; an unknown id is ignored.
    for (auto it = steps_.begin(); it != steps_.end(); ++it) {
        if (it->first.second == id) {
            steps_.erase(it);
            return;
        }
    }
}

bool VirtualClock::runNext(std::int64_t until) {
    const bool stepDue = !steps_.empty() && steps_.begin()->first.first <= until;
    const bool tickDue = tickRunning_ && nextTick_ <= until;
    if (!stepDue && !tickDue)
        return false;
    // A step due at the same moment as a tick runs first, as a window timer queued earlier would.
    if (stepDue && (!tickDue || steps_.begin()->first.first <= nextTick_)) {
        // Extracting the step before calling it lets the step schedule or cancel others without
        // touching a node that is still in the map.
        auto node = steps_.extract(steps_.begin());
        now_ = node.key().first;
        node.mapped()();
    } else {
        now_ = nextTick_;
        nextTick_ += tickPeriod_;
        auto tick = onTick_;  // the tick may restart the timer and replace the callback
        ++ticksRun_;
        tick();
    }
    return true;
}

void VirtualClock::advance(std::int64_t ms) {
    const std::int64_t until = now_ + ms;
    while (runNext(until)) {
    }
    // Time reaches the end of the span even when no event fell due in it.
    now_ = until;
}

bool VirtualClock::runUntilIdle(std::int64_t limitMs) {
    return runUntil([this] { return idle(); }, limitMs);
}

bool VirtualClock::runUntil(const std::function<bool()>& done, std::int64_t limitMs) {
    const std::int64_t until = now_ + limitMs;
    while (!done()) {
        if (!runNext(until)) {
            if (done())
                return true;
            return false;
        }
    }
    return true;
}

}  // namespace zephron::core
