/*
 * Parses the one-line summary file into a SummaryLine and converts its dates. ParseSummaryLine
 * strips one line end and requires the whole line in double quotes. It then splits the line on
 * commas into exactly nine fields and checks each: score and serial through decimal, the date
 * through DayNumberOfDateText, and name and message for clean text and byte limits. A text failure
 * or a length failure has its own Refusal, and every other failure gives SummaryFormat.
 * DateTextOfDayNumber turns a day number back into text.
 */
#include "summary_line.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "ascii_checks.h"
#include "core/calendar.h"
#include "core/sjis.h"

namespace zephron::server {
namespace {

// A plain decimal integer: optional "-", digits, no leading zeros beyond "0" itself.
std::optional<int> decimal(std::string_view s, int low, int high) {
    const bool negative = !s.empty() && s[0] == '-';
    const std::string_view digits = negative ? s.substr(1) : s;
    // At most six digits keeps stoi far from int overflow; "007" is refused, while "0" and "-5"
    // pass.
    if (!AllDigits(digits) || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    const int value = (negative ? -1 : 1) * std::stoi(std::string(digits));
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// Shift-JIS text that decodes cleanly and holds no control characters.
bool isCleanText(std::string_view sjisBytes) {
    for (char c : sjisBytes) {
        // Rejects every ASCII control byte, including CR, LF and tab, as well as DEL. Shift-JIS
        // trail bytes start at 0x40, so double-byte characters never trip this test.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            return false;
    }
    // Looks in the UTF-8 result for U+FFFD, the replacement character that marks bytes that did
    // not convert.
    return core::sjis::toUtf8(sjisBytes).find("\xEF\xBF\xBD") == std::string::npos;
}

// Always returns at least one part. Leading, trailing or doubled commas give empty parts, so ",a,"
// splits into "", "a" and "".
std::vector<std::string_view> splitCommas(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = s.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

std::optional<std::int32_t> DayNumberOfDateText(std::string_view t) {
    if (t.size() != 10 || t[4] != '/' || t[7] != '/' || !AllDigits(t.substr(0, 4)) ||
        !AllDigits(t.substr(5, 2)) || !AllDigits(t.substr(8, 2)))
        return std::nullopt;
    const int y = std::stoi(std::string(t.substr(0, 4)));
    const int m = std::stoi(std::string(t.substr(5, 2)));
    const int d = std::stoi(std::string(t.substr(8, 2)));
    // year_month_day checks the real calendar: "2023/02/30" passes the digit test, but date.ok()
    // is false.
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    if (y < 1900 || !date.ok())
        return std::nullopt;
    return core::DayNumber(y, m, d);
}

std::string DateTextOfDayNumber(std::int32_t day) {
    using namespace std::chrono;
    if (day < core::DayNumber(1900, 1, 1) || day > core::DayNumber(9999, 12, 31))
        return "----/--/--";
    // Day numbers here count from 1899/12/30, so day 0 is that date and day 2 is 1900/01/01.
    const sys_days epoch = year_month_day{year{1899}, December, std::chrono::day{30}};
    const year_month_day date{epoch + days{day}};
    // Sixteen bytes hold the ten characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

SummaryParse ParseSummaryLine(std::string_view bytes) {
    SummaryParse result;
    // Set first, so every early format return carries SummaryFormat; only the text and length
    // checks replace it.
    result.refusal = Refusal::SummaryFormat;
    if (bytes.size() > kLongestSummaryFile)
        return result;
    // One line: the quoted text and its line end, nothing after it.
    if (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") {
        bytes.remove_suffix(2);
    } else if (!bytes.empty() && bytes.back() == '\n') {
        bytes.remove_suffix(1);
    }
    if (bytes.size() < 2 || bytes.front() != '"' || bytes.back() != '"')
        return result;
    const std::string_view text = bytes.substr(1, bytes.size() - 2);
    if (text.find('"') != std::string_view::npos)
        return result;
    const auto parts = splitCommas(text);
    // ",userid,level,score,serial,name,date,message," splits into nine, the outer two empty.
    if (parts.size() != 9 || !parts.front().empty() || !parts.back().empty())
        return result;

    SummaryLine line;
    line.userId = std::string(parts[1]);
    line.levelText = std::string(parts[2]);
    // Score is held to the 16-bit signed range.
    const auto score = decimal(parts[3], -32768, 32767);
    const auto serial = decimal(parts[4], 1000, 9999);
    const auto date = DayNumberOfDateText(parts[6]);
    if (!score || !serial || !date)
        return result;
    line.score = *score;
    line.serial = *serial;
    line.gameDate = *date;
    line.nameSjis = std::string(parts[5]);
    line.messageSjis = std::string(parts[7]);
    // The text check runs before the length checks, so an overlong name that holds a control byte
    // is reported as SummaryText.
    if (!isCleanText(line.nameSjis) || !isCleanText(line.messageSjis)) {
        result.refusal = Refusal::SummaryText;
        return result;
    }
    // The limits count Shift-JIS bytes: five double-byte characters already fill a ten-byte name.
    if (line.nameSjis.size() > kLongestName) {
        result.refusal = Refusal::NameTooLong;
        return result;
    }
    if (line.messageSjis.size() > kLongestMessage) {
        result.refusal = Refusal::MessageTooLong;
        return result;
    }
    result.refusal = Refusal::None;
    result.line = std::move(line);
    return result;
}

}  // namespace zephron::server
