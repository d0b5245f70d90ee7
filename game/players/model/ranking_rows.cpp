/*
 * Turns ranking entries into what the windows show. ClassifyBall maps one ball's points to a
 * PointClass, CountClasses tallies the ten balls of an entry with it, and RankingRows builds a
 * level's ten rows from a RankingTable.
 */
#include "players/model/ranking_rows.h"

using namespace zephron::core;

namespace zephron::players {

PointClass ClassifyBall(int points, int ball) {
    // Only a positive tenth ball is halved. For example, 150 on ball 10 counts as 75, which is
    // Strong, while 150 on ball 9 is a HomeRun. Zero or negative points stay as they are and fall
    // to Miss.
    const int p = ball == 10 && points > 0 ? points / 2 : points;
    if (p >= 100)
        return PointClass::HomeRun;
    if (p >= 70)
        return PointClass::Strong;
    if (p >= 40)
        return PointClass::Hit;
    if (p >= 1)
        return PointClass::Weak;
    return PointClass::Miss;
}

const char* PointClassCaption(PointClass pointClass) {
    switch (pointClass) {
        case PointClass::HomeRun:
            return "ホームラン";
        case PointClass::Strong:
            return "強打";
        case PointClass::Hit:
            return "ヒット";
        case PointClass::Weak:
            return "ヘボピー";
        case PointClass::Miss:
            break;
    }
    return "空振り・見逃し";
}

ClassCounts CountClasses(const RankingEntry& entry) {
    ClassCounts counts{};
    for (int ball = 1; ball <= 10; ++ball)
        ++counts[static_cast<std::size_t>(ClassifyBall(entry.points[ball], ball))];
    return counts;
}

std::array<RankingRow, kRanksPerLevel> RankingRows(const RankingTable& table, int level) {
    std::array<RankingRow, kRanksPerLevel> rows;
    for (int rank = 1; rank <= kRanksPerLevel; ++rank) {
        const RankingEntry& e = table.entry(level, rank);
        rows[static_cast<std::size_t>(rank - 1)] = {rank, e.score, e.entryName, CountClasses(e),
                                                    e.recordDate};
    }
    return rows;
}

bool EntryReplayable(const RankingEntry& entry, const ReplayRecord& replay) {
    return entry.score == replay.finalScore && ValidateReplay(replay);
}

}  // namespace zephron::players
