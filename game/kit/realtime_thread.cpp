/*
 * Picks how the calling pacing thread is scheduled and describes the outcome.
 * MakeTickThreadRealtime tries the broker, then SCHED_FIFO set by the process itself, then the
 * Windows time-critical priority, and returns at the first that succeeds. WindowThreadPriority and
 * TickSchedulingText both read the result it returns. Every system call goes through the
 * RealtimePlatform passed in.
 */
#include "kit/realtime_thread.h"

#include <algorithm>

namespace zephron::kit {

TickSchedulingResult MakeTickThreadRealtime(RealtimePlatform& platform, int priority) {
    // Runs before any attempt, so the wake-ups are tightened even when every later attempt fails.
    platform.tightenTimerSlack();

    // The desktop's broker first: it is how an ordinary user gets real-time scheduling, and it
    // only grants a thread whose process has bounded its real-time CPU time.
    if (const std::optional<BrokerLimits> limits = platform.brokerLimits()) {
        // The request is capped at the broker's maximum: asking for 11 with a maximum of 9 asks
        // for, and reports, 9.
        const int granted = std::min(priority, limits->maxPriority);
        // If the RLIMIT_RTTIME cannot be lowered, the broker is never asked. The code falls
        // through to the direct attempt.
        if (granted >= 1 && limits->rttimeMaxUs > 0 && platform.limitRealtimeCpu(limits->rttimeMaxUs) &&
            platform.brokerMakeRealtime(platform.currentThreadId(), granted)) {
            return {TickScheduling::Broker, granted};
        }
    }

    // directPriorityLimit returns 0 when the process may set no real-time priority, which makes
    // direct 0 and skips the call.
    const int direct = std::min(priority, platform.directPriorityLimit());
    if (direct >= 1 && platform.scheduleFifo(platform.currentThreadId(), direct))
        return {TickScheduling::Direct, direct};

    if (platform.raiseToTimeCritical())
        return {TickScheduling::TimeCritical, 0};
    // A default result is Normal with priority 0.
    return {};
}

int WindowThreadPriority(const TickSchedulingResult& result) {
    const bool realtime = result.mode == TickScheduling::Broker || result.mode == TickScheduling::Direct;
    // For example, a grant of 11 gives 10. A grant of 1 gives 0, since there is no real-time
    // priority below it.
    return realtime && result.priority >= 2 ? result.priority - 1 : 0;
}

std::string TickSchedulingText(const TickSchedulingResult& result) {
    const std::string head = "タイマーの動作：";
    std::string priority = "優先度 " + std::to_string(result.priority);
    // A zero window priority adds no second clause to the line.
    if (const int window = WindowThreadPriority(result))
        priority += "、ボールが動く間は画面も優先度 " + std::to_string(window);
    switch (result.mode) {
        case TickScheduling::Broker:
            return head + "リアルタイム（RealtimeKit 経由、" + priority + "）";
        case TickScheduling::Direct:
            return head + "リアルタイム（SCHED_FIFO、" + priority + "）";
        case TickScheduling::TimeCritical:
            return head + "最優先スレッド（高分解能タイマー）";
        case TickScheduling::Normal:
            break;
    }
    return head + "通常の優先度";
}

}  // namespace zephron::kit
