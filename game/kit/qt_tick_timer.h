// The periodic tick on the window thread, in place of the multimedia timer. A pacing thread
// wakes at absolute deadlines (so the period does not drift or round to whole milliseconds)
// and hands each tick to the window thread; a tick that falls due while the previous one is
// still waiting or running is dropped, never queued behind it.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "core/ports.h"

namespace zephron::kit {

class QtTickTimer final : public QObject, public core::TickTimer {
    Q_OBJECT
  public:
    explicit QtTickTimer(QObject* parent = nullptr);
    ~QtTickTimer() override;

    int minPeriod() const override { return 1; }
    int maxPeriod() const override { return 1000; }
    bool start(int periodMs, std::function<void()> onTick) override;
    void stop() override;

    // Runs after every tick, e.g. to repaint what the tick changed.
    void setAfterEach(std::function<void()> afterEach) { afterEach_ = std::move(afterEach); }

  private:
    void pace(int periodMs, unsigned generation);
    void fire(unsigned generation);

    std::function<void()> onTick_;
    std::function<void()> afterEach_;
    std::thread pacer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<bool> tickWaiting_{false};
    unsigned generation_ = 0;  // read and written on the window thread only
};

}  // namespace zephron::kit
