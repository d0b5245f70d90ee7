/*
 * One-shot Qt timers run each step later; destroying the context drops pending steps.
 */
#include "setup/ui/qt_scheduler.h"

#include <QTimer>

namespace zephron::setup {

void QtScheduler::After(int milliseconds, std::function<void()> step) {
    QTimer::singleShot(milliseconds, context_, std::move(step));
}

}  // namespace zephron::setup
