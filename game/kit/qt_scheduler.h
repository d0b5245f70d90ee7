// Timed one-shot steps (windup frames, blinker, end-of-game delay) on single-shot QTimers.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

#include "core/ports.h"

namespace zephron::kit {

class QtScheduler final : public QObject, public core::Scheduler {
    Q_OBJECT
  public:
    explicit QtScheduler(QObject* parent = nullptr) : QObject(parent) {}
    ~QtScheduler() override;

    Id after(int delayMs, std::function<void()> step) override;
    void cancel(Id id) override;
    std::size_t pending() const { return timers_.size(); }

    // Runs after every step, e.g. to repaint what the step changed.
    void setAfterEach(std::function<void()> afterEach) { afterEach_ = std::move(afterEach); }

  private:
    Id nextId_ = 1;
    std::map<Id, QTimer*> timers_;
    std::function<void()> afterEach_;
};

}  // namespace zephron::kit
