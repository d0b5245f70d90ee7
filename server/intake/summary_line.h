// The one-line summary the game uploads beside a replay (the ".DAT" file):
//   "<,userid,level,score,serial,name,yyyy/mm/dd,message,>" in double quotes, then CR LF,
// name and message in Shift-JIS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "refusal.h"

namespace zephron::server {

// Longer files are refused unread: the longest valid line is about a hundred bytes.
constexpr std::size_t kLongestSummaryFile = 512;
constexpr std::size_t kLongestName = 10;     // bytes of Shift-JIS
constexpr std::size_t kLongestMessage = 40;  // bytes of Shift-JIS

struct SummaryLine {
    std::string userId;
    std::string levelText;
    int score = 0;
    int serial = 0;
    std::string nameSjis;
    std::string messageSjis;
    std::int32_t gameDate = 0;  // day number of the "yyyy/mm/dd" field
};

struct SummaryParse {
    std::optional<SummaryLine> line;
    Refusal refusal = Refusal::None;
};

SummaryParse ParseSummaryLine(std::string_view bytes);

// "yyyy/mm/dd" of a real calendar date (years 1900-9999) → its day number.
std::optional<std::int32_t> DayNumberOfDateText(std::string_view text);
// The day number as "yyyy/mm/dd", or "----/--/--" outside years 1900-9999.
std::string DateTextOfDayNumber(std::int32_t day);

}  // namespace zephron::server
