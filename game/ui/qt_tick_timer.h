// The periodic tick on the window thread: a precise QTimer in place of the multimedia timer.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "ports.h"

namespace zephron::ui {

class QtTickTimer final : public QObject, public TickTimer {
    Q_OBJECT
  public:
    explicit QtTickTimer(QObject* parent = nullptr);

    int minPeriod() const override { return 1; }
    int maxPeriod() const override { return 1000; }
    bool start(int periodMs, std::function<void()> onTick) override;
    void stop() override;

    // Runs after every tick, e.g. to repaint what the tick changed.
    void setAfterEach(std::function<void()> afterEach) { afterEach_ = std::move(afterEach); }

  private:
    void fire();

    QTimer timer_;
    std::function<void()> onTick_;
    std::function<void()> afterEach_;
};

}  // namespace zephron::ui
