// A clock that only moves when told to: the game runs under it headless, tick by tick.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "core/ports.h"

namespace zephron::core {

class VirtualClock final : public TickTimer, public Scheduler {
  public:
    int minPeriod() const override { return 1; }
    int maxPeriod() const override { return 1000000; }
    bool start(int periodMs, std::function<void()> onTick) override;
    void stop() override;

    Id after(int delayMs, std::function<void()> step) override;
    void cancel(Id id) override;

    // Moves time forward by `ms`, running every tick and step that falls due, in order.
    void advance(std::int64_t ms);
    // Runs until nothing is pending or `limitMs` has passed; returns false on the limit.
    bool runUntilIdle(std::int64_t limitMs = 600000);
    // Runs events one at a time until `done` holds or `limitMs` has passed.
    bool runUntil(const std::function<bool()>& done, std::int64_t limitMs = 600000);

    std::int64_t now() const { return now_; }
    bool tickRunning() const { return tickRunning_; }
    int tickPeriod() const { return tickPeriod_; }
    std::uint64_t ticksRun() const { return ticksRun_; }
    bool idle() const { return !tickRunning_ && steps_.empty(); }
    // Makes the next start() fail, as a system without a periodic timer would.
    void failNextStart() { failNextStart_ = true; }

  private:
    // Runs the earliest pending event if it falls due by `until`; false when none does.
    bool runNext(std::int64_t until);

    std::int64_t now_ = 0;
    bool tickRunning_ = false;
    int tickPeriod_ = 0;
    std::int64_t nextTick_ = 0;
    std::function<void()> onTick_;
    bool failNextStart_ = false;
    std::uint64_t ticksRun_ = 0;
    Id nextId_ = 1;
    // Ordered by due time, then by the order they were scheduled in.
    std::map<std::pair<std::int64_t, Id>, std::function<void()>> steps_;
};

}  // namespace zephron::core
