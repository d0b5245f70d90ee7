// What a submission to the internet ranking is made of: its number, the names of its two files
// on the server, the addresses of the intake script and the ranking pages, and the bytes of the
// two files ("tmp.rpy" and "tmp.dat").
#pragma once

#include <cstdint>
#include <string>

#include "core/binary_io.h"
#include "core/random_source.h"
#include "core/replay_record.h"

namespace zephron::internet {

constexpr std::size_t kNameMaxBytes = 10;  // Shift-JIS bytes
constexpr std::size_t kMemoMaxBytes = 40;
constexpr const char* kReplayUploadFile = "tmp.rpy";
constexpr const char* kSummaryUploadFile = "tmp.dat";

// A new submission number: 1000-9999.
int DrawSubmissionNumber(core::RandomSource& random);

// The level as the server names it: "1"-"9", "10" for level 10 ("X").
std::string LevelText(char levelCode);

// "/zephron/cgi-bin/rpyin/<userid>_<level>_<serial>.RPY" and the same with ".DAT".
std::string RemoteReplayPath(const std::string& userId, const std::string& levelText, int serial);
std::string RemoteSummaryPath(const std::string& userId, const std::string& levelText, int serial);

// Paths on the web server, relative to its base address.
std::string IntakePath(const std::string& userId, const std::string& levelText, int serial);
std::string RankingPagePath(char levelCode);

// A day number as "yyyy/mm/dd".
std::string GameDateText(std::int32_t day);

// Length of UTF-8 text in Shift-JIS bytes.
std::size_t ShiftJisLength(const std::string& utf8);

// A name or message fit for the summary line: the characters that would break its fields (double
// quote, comma, line breaks) become spaces, and surrounding blanks are trimmed.
std::string SummaryField(const std::string& utf8);

struct SummaryLine {
    std::string userId;
    std::string levelText;
    int score = 0;
    int serial = 0;
    std::string name;  // UTF-8
    std::string memo;  // UTF-8
    std::int32_t gameDate = 0;
};

// The bytes of "tmp.dat": the line in double quotes, then CR LF, in Shift-JIS.
core::Bytes SummaryFileBytes(const SummaryLine& line);
// The bytes of "tmp.rpy": the replay as record 1 of a 258-byte record file.
core::Bytes ReplayUploadBytes(const core::ReplayRecord& replay);

}  // namespace zephron::internet
