// Small rules of the league: win points per rank, the points a match hands out, the counts of
// a game's ten balls.
#pragma once

#include <array>
#include <string>

namespace zephron::pennant {

// 勝点 of rank 1-P in a match of P participants (1-10); 0 outside the table.
int WinPointsForRank(int participants, int rank);
// The win points one match hands out in all: 10, 10, 16, 20, 24, 26, 36, 38, 46, 55.
int PointsPerMatch(int participants);

// The five counts of a game: each ball by its points, the chance ball (the tenth) by half of
// its points when they are positive, since it scores double.
struct GameCounts {
    int homeRuns = 0;      // 100 and more
    int strongHits = 0;    // 70-99
    int hits = 0;          // 40-69
    int weakHits = 0;      // 1-39
    int misses = 0;        // 0 and less
    int chancePoints = 0;  // the tenth ball's full points
    bool operator==(const GameCounts&) const = default;
};
GameCounts CountGame(const std::array<int, 10>& ballPoints);

// The batting figure of a game: (home runs + strong hits + hits) × 100, so 3 hits show 300.
int GameBattingFigure(int homeRuns, int strongHits, int hits);

// A level as the windows write it: "レベル" and the level in full-width digits ("レベル１０").
std::string LevelTextFullWidth(int level);
// The level boxes of the lottery: "レベル" and full-width digits, level 10 as "レベル10".
std::string LotteryLevelText(int level);
// Full-width digits of a number ("１０").
std::string FullWidthDigits(int value);

}  // namespace zephron::pennant
