// The kernel's own periodic timer, waited on by the window thread's event loop together with
// its other events (a timerfd on Linux). The tick then costs one wake-up of the window thread,
// the same as a thread that does nothing but wait on the timer.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace zephron::kit {

class KernelTickTimer final : public QObject {
    Q_OBJECT
  public:
    // A timer whose expiries call `onExpiry` on the calling thread, or nothing where the system
    // has no such timer. Expiries missed while the thread was busy are one call, not several.
    static std::unique_ptr<KernelTickTimer> Make(std::function<void()> onExpiry);
    ~KernelTickTimer() override;

    // Expires every `periodMs` from now on, until disarmed; false if the kernel refused.
    bool arm(int periodMs);
    // No more expiries, none pending.
    void disarm();

  private:
    KernelTickTimer(int fd, std::function<void()> onExpiry);
    void expired();

    int fd_;
    std::function<void()> onExpiry_;
    QSocketNotifier* notifier_;
};

}  // namespace zephron::kit
