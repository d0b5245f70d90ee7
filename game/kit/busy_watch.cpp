/*
 * Measures the CPU time used since a window started. overBudget reports true once that time
 * exceeds budget_, and otherwise starts a new window after window_ of wall time has passed.
 */
#include "kit/busy_watch.h"

namespace zephron::kit {

void BusyWatch::restart(Clock::time_point now, std::chrono::microseconds cpu) {
    windowStart_ = now;
    cpuAtStart_ = cpu;
}

bool BusyWatch::overBudget(Clock::time_point now, std::chrono::microseconds cpu) {
    if (cpu - cpuAtStart_ > budget_)
        return true;
    if (now - windowStart_ >= window_)
        restart(now, cpu);
    return false;
}

}  // namespace zephron::kit
