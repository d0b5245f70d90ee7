// The install run's timed steps on Qt's event loop.
#pragma once

#include <QObject>

#include "setup/model/scheduler.h"

namespace zephron::setup {

class QtScheduler : public Scheduler {
  public:
    explicit QtScheduler(QObject* context) : context_(context) {}
    void After(int milliseconds, std::function<void()> step) override;

  private:
    QObject* context_;
};

}  // namespace zephron::setup
