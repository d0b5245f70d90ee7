// The real system calls behind RealtimePlatform: Linux (RealtimeKit over Qt D-Bus where the
// build has it, sched_setscheduler, rlimits) and Windows (thread priority, timer resolution).
#include <algorithm>

#include "kit/realtime_thread.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#endif

#if defined(ZEPHRON_HAVE_QTDBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>
#endif

#if defined(_WIN32)
#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>
#endif

namespace zephron::kit {
namespace {

#if defined(ZEPHRON_HAVE_QTDBUS)
// These name RealtimeKit on the system bus; the same strings serve both the property reads and the
// method call.
const QString kBrokerService = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString kBrokerPath = QStringLiteral("/org/freedesktop/RealtimeKit1");
const QString kBrokerInterface = QStringLiteral("org.freedesktop.RealtimeKit1");
// A broker that does not answer quickly is treated as absent: the tick must not wait on it.
constexpr int kBrokerTimeoutMs = 1000;

// Reads one property through org.freedesktop.DBus.Properties.Get. A missing bus, an error reply, a
// timeout or an empty reply all give nothing.
std::optional<QVariant> brokerProperty(const QString& name) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage get = QDBusMessage::createMethodCall(kBrokerService, kBrokerPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kBrokerInterface << name;
    // Blocks the calling thread for at most kBrokerTimeoutMs.
    const QDBusMessage reply = bus.call(get, QDBus::Block, kBrokerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The reply's first argument is a variant wrapped in QDBusVariant; this unwraps it to the
    // plain value.
    return reply.arguments().first().value<QDBusVariant>().variant();
}
#endif

// Each method compiles to the system call for its platform. Where a platform is not handled, the
// method returns 0, false or an empty value.
class SystemPlatform final : public RealtimePlatform {
  public:
    std::uint64_t currentThreadId() override {
#if defined(__linux__)
        // This is the kernel thread id, which both the broker and sched_setscheduler accept, not
        // the pthread handle.
        return static_cast<std::uint64_t>(::gettid());
#elif defined(_WIN32)
        return GetCurrentThreadId();
#else
        return 0;
#endif
    }

    // Sets a timer slack of 1 nanosecond, the smallest non-zero value.
    void tightenTimerSlack() override {
#if defined(__linux__)
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    }

    // Makes two separate round trips to the bus. If either property is missing or not an integer,
    // there are no limits, and the caller skips the broker.
    std::optional<BrokerLimits> brokerLimits() override {
#if defined(ZEPHRON_HAVE_QTDBUS)
        const std::optional<QVariant> priority = brokerProperty(QStringLiteral("MaxRealtimePriority"));
        const std::optional<QVariant> rttime = brokerProperty(QStringLiteral("RTTimeUSecMax"));
        if (!priority || !rttime)
            return std::nullopt;
        bool priorityOk = false;
        bool rttimeOk = false;
        BrokerLimits limits;
        limits.maxPriority = priority->toInt(&priorityOk);
        limits.rttimeMaxUs = rttime->toLongLong(&rttimeOk);
        if (!priorityOk || !rttimeOk)
            return std::nullopt;
        return limits;
#else
        return std::nullopt;
#endif
    }

    // Lowering one's own hard limit needs no privilege, so an ordinary user can meet the broker's
    // demand.
    bool limitRealtimeCpu([[maybe_unused]] std::int64_t us) override {
#if defined(__linux__)
        rlimit limit{};
        if (::getrlimit(RLIMIT_RTTIME, &limit) != 0)
            return false;
        const auto wanted = static_cast<rlim_t>(us);
        // The hard limit becomes the smaller of the current one and us. For example, an unlimited
        // hard limit with us 200000 becomes 200000, while an existing 100000 stays 100000.
        limit.rlim_max = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(limit.rlim_max, wanted);
        // The soft limit is kept at or under the new hard limit, since setrlimit refuses a soft
        // limit above the hard one.
        limit.rlim_cur =
            limit.rlim_cur == RLIM_INFINITY ? limit.rlim_max : std::min(limit.rlim_cur, limit.rlim_max);
        return ::setrlimit(RLIMIT_RTTIME, &limit) == 0;
#else
        return false;
#endif
    }

    bool brokerMakeRealtime([[maybe_unused]] std::uint64_t threadId, [[maybe_unused]] int priority) override {
#if defined(ZEPHRON_HAVE_QTDBUS)
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(kBrokerService, kBrokerPath, kBrokerInterface,
                                                           QStringLiteral("MakeThreadRealtime"));
        // The casts make the arguments go over the bus as an unsigned 64-bit and an unsigned
        // 32-bit value.
        call << static_cast<qulonglong>(threadId) << static_cast<uint>(priority);
        // Any error reply or timeout counts as a refusal.
        return bus.call(call, QDBus::Block, kBrokerTimeoutMs).type() == QDBusMessage::ReplyMessage;
#else
        return false;
#endif
    }

    // The returned value feeds std::min in MakeThreadRealtime, so 0 disables the direct attempt.
    int directPriorityLimit() override {
#if defined(__linux__)
        const int highest = ::sched_get_priority_max(SCHED_FIFO);
        // Root may use the highest SCHED_FIFO priority whatever the rlimit says.
        if (::geteuid() == 0)
            return highest;
        rlimit limit{};
        if (::getrlimit(RLIMIT_RTPRIO, &limit) != 0)
            return 0;
        if (limit.rlim_cur == RLIM_INFINITY)
            return highest;
        // For example, an RLIMIT_RTPRIO of 20 gives 20, and 0 gives 0.
        return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, static_cast<rlim_t>(highest)));
#else
        return 0;
#endif
    }

    // The thread id is passed as a pid_t because Linux's sched_setscheduler applies to the single
    // thread with that id.
    bool scheduleFifo([[maybe_unused]] std::uint64_t threadId, [[maybe_unused]] int priority) override {
#if defined(__linux__)
        sched_param param{};
        param.sched_priority = priority;
        // Reset on fork: nothing the program starts inherits the tick's priority.
        return ::sched_setscheduler(static_cast<pid_t>(threadId), SCHED_FIFO | SCHED_RESET_ON_FORK, &param) ==
               0;
#else
        return false;
#endif
    }

    bool scheduleNormal([[maybe_unused]] std::uint64_t threadId) override {
#if defined(__linux__)
        sched_param param{};
        // SCHED_OTHER takes priority 0, which is why the zero-initialised param is passed
        // unchanged.
        return ::sched_setscheduler(static_cast<pid_t>(threadId), SCHED_OTHER | SCHED_RESET_ON_FORK,
                                    &param) == 0;
#else
        return false;
#endif
    }

    // The clock id belongs to the thread that calls this method, not to whichever thread later
    // calls the returned function.
    std::function<std::chrono::microseconds()> cpuClockOfCallingThread() override {
#if defined(__linux__)
        clockid_t clock{};
        if (::pthread_getcpuclockid(::pthread_self(), &clock) != 0)
            return {};
        // The clock id is captured by value, so the function stays usable after this call returns.
        return [clock] {
            timespec now{};
            ::clock_gettime(clock, &now);
            // Nanoseconds are truncated to whole microseconds. For example, 2 s and 1500 ns give
            // 2000001 µs.
            return std::chrono::seconds(now.tv_sec) + std::chrono::duration_cast<std::chrono::microseconds>(
                                                          std::chrono::nanoseconds(now.tv_nsec));
        };
#else
        return {};
#endif
    }

    bool raiseToTimeCritical() override {
#if defined(_WIN32)
        // SetThreadPriority returns non-zero on success.
        return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL) != 0;
#else
        return false;
#endif
    }

    void beginTimerResolution() override {
#if defined(_WIN32)
        // The pacing thread waits for deadlines between whole periods: it needs the finest
        // resolution the device has, not the period itself.
        TIMECAPS caps{};
        // When the device capabilities cannot be read, this falls back to 1 millisecond.
        resolution_ =
            timeGetDevCaps(&caps, static_cast<UINT>(sizeof caps)) == MMSYSERR_NOERROR ? caps.wPeriodMin : 1;
        // The value is stored because timeEndPeriod must be given the same period that
        // timeBeginPeriod was given.
        timeBeginPeriod(resolution_);
#endif
    }

    // This relies on a preceding beginTimerResolution on the same object to have set resolution_.
    void endTimerResolution() override {
#if defined(_WIN32)
        timeEndPeriod(resolution_);
#endif
    }

  private:
#if defined(_WIN32)
    // The period passed to the last timeBeginPeriod; it starts at 1 until begin sets it.
    UINT resolution_ = 1;
#endif
};

}  // namespace

// Each call makes a new object, so a begin and end pair of timer-resolution calls must use the
// same instance.
std::unique_ptr<RealtimePlatform> SystemRealtimePlatform() {
    return std::make_unique<SystemPlatform>();
}

}  // namespace zephron::kit
