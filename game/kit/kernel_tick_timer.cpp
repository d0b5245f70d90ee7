/*
 * Wraps a Linux timerfd in a QSocketNotifier, so the calling thread's event loop wakes on each
 * expiry and calls the stored callback. Make returns null on other systems or when no descriptor
 * can be made. The notifier stays off until arm succeeds.
 */
#include "kit/kernel_tick_timer.h"

#include <QSocketNotifier>
#include <cstdint>

#if defined(__linux__)
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace zephron::kit {

std::unique_ptr<KernelTickTimer> KernelTickTimer::Make([[maybe_unused]] std::function<void()> onExpiry) {
#if defined(__linux__)
    // Non-blocking, so a read after a disarm fails at once instead of stalling the event loop.
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<KernelTickTimer>(new KernelTickTimer(fd, std::move(onExpiry)));
#else
    return nullptr;
#endif
}

KernelTickTimer::KernelTickTimer(int fd, std::function<void()> onExpiry)
    : fd_(fd),
      onExpiry_(std::move(onExpiry)),
      notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this)) {
    notifier_->setEnabled(false);
    connect(notifier_, &QSocketNotifier::activated, this, &KernelTickTimer::expired);
}

KernelTickTimer::~KernelTickTimer() {
    notifier_->setEnabled(false);
#if defined(__linux__)
    ::close(fd_);
#endif
}

bool KernelTickTimer::arm([[maybe_unused]] int periodMs) {
#if defined(__linux__)
    itimerspec every{};
    // 16 ms becomes 0 s and 16000000 ns; 1500 ms becomes 1 s and 500000000 ns.
    every.it_interval.tv_sec = periodMs / 1000;
    every.it_interval.tv_nsec = static_cast<long>(periodMs % 1000) * 1000000L;
    // The first expiry is one period from now.
    every.it_value = every.it_interval;
    if (::timerfd_settime(fd_, 0, &every, nullptr) != 0)
        return false;
    notifier_->setEnabled(true);
    return true;
#else
    return false;
#endif
}

void KernelTickTimer::disarm() {
    notifier_->setEnabled(false);
#if defined(__linux__)
    // Setting the timer also clears the expiries not yet read.
    const itimerspec never{};
    ::timerfd_settime(fd_, 0, &never, nullptr);
#endif
}

void KernelTickTimer::expired() {
#if defined(__linux__)
    std::uint64_t expiries = 0;
    // One read takes the count of every expiry since the last read, so several missed periods give
    // a single call.
    if (::read(fd_, &expiries, sizeof expiries) != static_cast<ssize_t>(sizeof expiries))
        return;  // disarmed since it became readable
#endif
    onExpiry_();
}

}  // namespace zephron::kit
