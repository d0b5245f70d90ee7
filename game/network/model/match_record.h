// The record of one played match: the agreed conditions, every ball's pitch, swing and points,
// and how it ended. Saved as text in the program folder ("TAISEN.DAT", the latest match), read
// back and checked ball by ball with the shared simulation by the record check tool.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "network/model/match_pitch.h"

namespace zephron::network {

constexpr const char* kMatchRecordFile = "TAISEN.DAT";

enum class PlayEnd { None, Finished, Invalid, Abandoned };

struct PlayedBall {
    int turn = 0;  // 0-19: ball turn / 2 + 1 of the row turn % 2
    PitchChoice choice;
    int swingTick = -1;
    int points = 0;
};

struct MatchRecord {
    std::uint32_t matchId = 0;
    std::array<std::string, 2> names;  // row 0 bats first
    std::array<int, 2> handicaps{};
    int points = 0;  // pitching points each side started with
    std::vector<PlayedBall> balls;
    PlayEnd end = PlayEnd::None;
    std::array<int, 2> totals{};
    int winner = -1;  // the winning row, -1 for a draw or no winner
};

// The ball number (1-10) and batting row of a turn.
inline int TurnBall(int turn) {
    return turn / 2 + 1;
}
inline int TurnBatter(int turn) {
    return turn % 2;
}
constexpr int kMatchTurns = 2 * 10;

std::string FormatMatchRecord(const MatchRecord& record);
// nullopt when the text is not a match record of this layout.
std::optional<MatchRecord> ParseMatchRecord(const std::string& text);
// Every disagreement between the record and a recomputation of it: turns in order, pitches
// allowed and affordable, each ball's points from its swing, totals and winner. Japanese lines;
// empty when the record holds.
std::vector<std::string> CheckMatchRecord(const MatchRecord& record);

// The words of the end of a match, as both boards show them.
std::string WinnerText(const MatchRecord& record);

// False when it could not be saved; the file then holds the last record as it was.
bool SaveMatchRecord(const std::string& path, const MatchRecord& record);
std::optional<MatchRecord> LoadMatchRecord(const std::string& path);

}  // namespace zephron::network
