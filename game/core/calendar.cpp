/*
 * Turns calendar dates into day counts by subtracting a fixed epoch with std::chrono, and gets
 * today's date from the local clock.
 */
#include "core/calendar.h"

#include <chrono>
#include <ctime>

namespace zephron::core {

std::int32_t DayNumber(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    // With this epoch, 30 December 1899 is day 0 and 1 January 1900 is day 2.
    const sys_days epoch = year_month_day{std::chrono::year{1899}, December, std::chrono::day{30}};
    return static_cast<std::int32_t>((date - epoch).count());
}

std::int32_t TodayDayNumber() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
    return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace zephron::core
