/*
 * Builds the names and bytes of a ranking submission. The user ID, level text and serial name both
 * remote files and the intake address, so a caller must pass the same three values to each
 * function to keep the files and the address matched.
 */
#include "internet/model/net_ranking_files.h"

#include <chrono>
#include <cstdio>

#include "core/replay_file.h"
#include "core/sjis.h"

namespace zephron::internet {
namespace {

constexpr const char* kIntakeFolder = "/zephron/cgi-bin/rpyin/";

// Example: "ABC123", "10", 4321 gives "/zephron/cgi-bin/rpyin/ABC123_10_4321", to which the
// callers add ".RPY" or ".DAT".
std::string remoteName(const std::string& userId, const std::string& levelText, int serial) {
    return kIntakeFolder + userId + "_" + levelText + "_" + std::to_string(serial);
}

std::string trimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

int DrawSubmissionNumber(core::RandomSource& random) {
    return 1000 + core::RandomInt(random, 9000);
}

std::string LevelText(char levelCode) {
    return levelCode == 'X' ? std::string("10") : std::string(1, levelCode);
}

std::string RemoteReplayPath(const std::string& userId, const std::string& levelText, int serial) {
    return remoteName(userId, levelText, serial) + ".RPY";
}

std::string RemoteSummaryPath(const std::string& userId, const std::string& levelText, int serial) {
    return remoteName(userId, levelText, serial) + ".DAT";
}

std::string IntakePath(const std::string& userId, const std::string& levelText, int serial) {
    return "zephron/cgi-bin/zpinput.cgi?userid=" + userId + "&level=" + levelText +
           "&serial=" + std::to_string(serial);
}

std::string RankingPagePath(char levelCode) {
    // Unlike LevelText, level 'X' stays one character here, in lower case: 'X' gives
    // "zephron/zprlevx.html", '3' gives "zephron/zprlev3.html".
    return std::string("zephron/zprlev") + (levelCode == 'X' ? 'x' : levelCode) + ".html";
}

std::string GameDateText(std::int32_t day) {
    using namespace std::chrono;
    // Day 0 is 1899/12/30, so day 2 prints "1900/01/01"; negative days count back before it.
    const year_month_day date{sys_days{year{1899} / December / 30} + days{day}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::size_t ShiftJisLength(const std::string& utf8) {
    return core::sjis::fromUtf8(utf8).size();
}

std::string SummaryField(const std::string& utf8) {
    std::string out = utf8;
    for (char& c : out) {
        if (c == '"' || c == ',' || c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    // Trimmed after the replacement, so a trailing line break, now a space, is removed too.
    return trimBlanks(out);
}

core::Bytes SummaryFileBytes(const SummaryLine& line) {
    // The text starts and ends with a comma, e.g. ",ABC123,10,5000,4321,name,2000/01/01,memo,";
    // only this part is converted to Shift-JIS, and the quotes and CR LF are then added around it.
    const std::string text = "," + line.userId + "," + line.levelText + "," + std::to_string(line.score) +
                             "," + std::to_string(line.serial) + "," + SummaryField(line.name) + "," +
                             GameDateText(line.gameDate) + "," + SummaryField(line.memo) + ",";
    const std::string bytes = "\"" + core::sjis::fromUtf8(text) + "\"\r\n";
    return {bytes.begin(), bytes.end()};
}

core::Bytes ReplayUploadBytes(const core::ReplayRecord& replay) {
    return core::EncodeReplayFile({replay, std::nullopt});
}

}  // namespace zephron::internet
