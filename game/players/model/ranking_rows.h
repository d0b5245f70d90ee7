// What the ranking windows and the ranking tool show of an entry: the point class of each ball,
// the class counts of a row, and whether the entry's replay can be played.
#pragma once

#include <array>
#include <string>

#include "players/model/ranking_file.h"

namespace zephron::players {

// In the order of the legend: ホームラン, 強打, ヒット, ヘボピー, 空振り・見逃し.
enum class PointClass { HomeRun = 0, Strong = 1, Hit = 2, Weak = 3, Miss = 4 };

// The class of a ball's points; a positive tenth ball is halved first (toward zero).
PointClass ClassifyBall(int points, int ball);
const char* PointClassCaption(PointClass pointClass);

// Balls of an entry per class, indexed by PointClass (the columns ホ 強 ヒ ヘ 空).
using ClassCounts = std::array<int, 5>;
ClassCounts CountClasses(const core::RankingEntry& entry);

// One row of a level's table.
struct RankingRow {
    int rank = 0;
    int score = 0;
    std::string name;
    ClassCounts counts{};
    std::string date;
};
std::array<RankingRow, kRanksPerLevel> RankingRows(const RankingTable& table, int level);

// An entry's replay plays when it belongs to the entry's score and passes the replay check.
bool EntryReplayable(const core::RankingEntry& entry, const core::ReplayRecord& replay);

}  // namespace zephron::players
