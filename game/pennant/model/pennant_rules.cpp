/*
 * League rules: win points by rank from a fixed table, the total a match hands out, how a game's
 * ten balls are sorted into hit counts, and full-width text for numbers and levels.
 */
#include "pennant/model/pennant_rules.h"

namespace zephron::pennant {

namespace {
// Row P-1 holds ranks 1 to P for a match of P participants; cells past the listed values are 0.
constexpr int kWinPoints[10][10] = {
    {10},
    {10, 0},
    {10, 5, 1},
    {10, 6, 3, 1},
    {10, 6, 4, 3, 1},
    {10, 6, 4, 3, 2, 1},
    {10, 7, 6, 5, 4, 3, 1},
    {10, 7, 6, 5, 4, 3, 2, 1},
    {10, 8, 7, 6, 5, 4, 3, 2, 1},
    {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
};
}  // namespace

int WinPointsForRank(int participants, int rank) {
    // Anything outside the table gives 0, so PointsPerMatch of 0 or 11 participants is also 0.
    if (participants < 1 || participants > 10 || rank < 1 || rank > participants)
        return 0;
    return kWinPoints[participants - 1][rank - 1];
}

int PointsPerMatch(int participants) {
    int sum = 0;
    for (int rank = 1; rank <= participants; ++rank)
        sum += WinPointsForRank(participants, rank);
    return sum;
}

GameCounts CountGame(const std::array<int, 10>& ballPoints) {
    GameCounts counts;
    for (std::size_t ball = 0; ball < ballPoints.size(); ++ball) {
        int points = ballPoints[ball];
        // The tenth ball keeps its full points in chancePoints but is sorted by half: 150 becomes
        // 75, a strong hit, and 79 becomes 39, a weak hit; a negative value is not halved and
        // counts as a miss.
        if (ball == 9) {
            counts.chancePoints = points;
            if (points > 0)
                points /= 2;
        }
        if (points <= 0)
            ++counts.misses;
        else if (points < 40)
            ++counts.weakHits;
        else if (points < 70)
            ++counts.hits;
        else if (points < 100)
            ++counts.strongHits;
        else
            ++counts.homeRuns;
    }
    return counts;
}

int GameBattingFigure(int homeRuns, int strongHits, int hits) {
    return (homeRuns + strongHits + hits) * 100;
}

std::string FullWidthDigits(int value) {
    static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string text;
    // A negative number gets a full-width minus sign, then its digits are mapped one by one.
    if (value < 0) {
        text = "－";
        value = -value;
    }
    const std::string plain = std::to_string(value);
    for (char c : plain)
        text += kDigits[c - '0'];
    return text;
}

std::string LevelTextFullWidth(int level) {
    return "レベル" + FullWidthDigits(level);
}

std::string LotteryLevelText(int level) {
    // Only level 10 keeps half-width digits; level 3 gives "レベル３".
    return level == 10 ? std::string("レベル10") : LevelTextFullWidth(level);
}

}  // namespace zephron::pennant
