// Dates as the game's records keep them: whole days counted from 30 December 1899 (day 0).
#pragma once

#include <cstdint>

namespace zephron::core {

// Day number of a calendar date.
std::int32_t DayNumber(int year, int month, int day);
// Today's day number in local time.
std::int32_t TodayDayNumber();

}  // namespace zephron::core
