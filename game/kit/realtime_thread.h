// Real-time scheduling for the tick's pacing thread. On a busy machine a late tick is another
// program running first, not the clock, so the pacing thread asks to run before ordinary
// programs where the system grants it: through the desktop's real-time broker (RealtimeKit over
// D-Bus), else directly with SCHED_FIFO when the process may, else on Windows as a time-critical
// thread; otherwise it keeps working at normal priority. Where it got real-time scheduling on
// Linux it also raises the window thread, which runs each tick's work, just below itself while
// a run lasts (busy_watch.h says how that is kept safe). The system calls sit behind
// `RealtimePlatform` so that the choice can be tried with every answer a system may give.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zephron::kit {

// How the pacing thread is scheduled.
enum class TickScheduling {
    Normal,        // ordinary priority: nothing was granted (or nothing was asked)
    Broker,        // SCHED_FIFO granted by RealtimeKit
    Direct,        // SCHED_FIFO set by the process itself (RLIMIT_RTPRIO or root)
    TimeCritical,  // Windows: THREAD_PRIORITY_TIME_CRITICAL
};

struct TickSchedulingResult {
    TickScheduling mode = TickScheduling::Normal;
    int priority = 0;  // the real-time priority granted; 0 for Normal and TimeCritical
};

// What RealtimeKit allows, read from its properties.
struct BrokerLimits {
    int maxPriority = 0;           // MaxRealtimePriority
    std::int64_t rttimeMaxUs = 0;  // RTTimeUSecMax: the RLIMIT_RTTIME the broker insists on
};

// The system calls the choice needs. Threads are named by the kernel's thread ids.
class RealtimePlatform {
  public:
    virtual ~RealtimePlatform() = default;

    // The kernel's id of the calling thread (what the broker is told).
    virtual std::uint64_t currentThreadId() = 0;
    // Wake-ups of an ordinary thread are grouped by the kernel's timer slack; ask for none.
    virtual void tightenTimerSlack() = 0;

    // The broker's limits, or nothing when no broker answers on the system bus.
    virtual std::optional<BrokerLimits> brokerLimits() = 0;
    // Lowers RLIMIT_RTTIME (soft and hard) to at most `us`; false if it cannot.
    virtual bool limitRealtimeCpu(std::int64_t us) = 0;
    // MakeThreadRealtime(thread, priority); true when the broker granted it.
    virtual bool brokerMakeRealtime(std::uint64_t threadId, int priority) = 0;

    // The highest SCHED_FIFO priority the process may set itself (RLIMIT_RTPRIO, or any as
    // root); 0 when none.
    virtual int directPriorityLimit() = 0;
    // sched_setscheduler(SCHED_FIFO, priority) for a thread of this process.
    virtual bool scheduleFifo(std::uint64_t threadId, int priority) = 0;
    // Back to ordinary scheduling; a process may always lower its own threads.
    virtual bool scheduleNormal(std::uint64_t threadId) = 0;
    // A reader of the calling thread's CPU time that any thread of the process may call, or an
    // empty function where the system has none.
    virtual std::function<std::chrono::microseconds()> cpuClockOfCallingThread() = 0;

    // Windows: THREAD_PRIORITY_TIME_CRITICAL for the calling thread; false elsewhere.
    virtual bool raiseToTimeCritical() = 0;
    // Windows: timeBeginPeriod/timeEndPeriod around each run of the timer; nothing elsewhere.
    // Called in pairs on the pacing thread.
    virtual void beginTimerResolution() = 0;
    virtual void endTimerResolution() = 0;
};

// The priority the tick's work runs at: above ordinary programs, below the audio servers'
// threads. The pacing thread asks for one more, so that it can always hand a tick over and
// watch the window thread (which runs at the tick's priority while a ball flies).
inline constexpr int kTickRealtimePriority = 10;
inline constexpr int kPacingRealtimePriority = kTickRealtimePriority + 1;

// The window thread's priority while a run lasts: just below the pacing thread. 0: it stays
// at ordinary priority (nothing was granted, or on Windows, where only the pacing thread is
// raised).
int WindowThreadPriority(const TickSchedulingResult& result);

// Asks for real-time scheduling of the calling thread in the order broker, direct, Windows,
// and reports what it got. Never fails: the fallback is Normal.
TickSchedulingResult MakeTickThreadRealtime(RealtimePlatform& platform,
                                            int priority = kPacingRealtimePriority);

// The platform of the machine the program runs on.
std::unique_ptr<RealtimePlatform> SystemRealtimePlatform();

// One line for the version window and --diagnose, e.g. "タイマーの動作：リアルタイム（…）".
std::string TickSchedulingText(const TickSchedulingResult& result);

}  // namespace zephron::kit
