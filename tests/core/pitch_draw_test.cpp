/*
 * Tests core/pitch_draw by scripting each random result through ScriptedRandom.
 * drawEveryCombination runs a level once for every possible sequence of draw results and tallies
 * each field. Because of that, outcome shares can be compared exactly with weight tables scaled by
 * scaledTo. After each draw, remaining() confirms the level consumed exactly the scripted number
 * of draws. Further cases cover level 8's dependent draw, the serious-ball chance in DecideSerious
 * and the running-sum tables of DrawPitcherPitch.
 */
#include "core/pitch_draw.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/scripted_random.h"

using namespace zephron::core;

namespace zephron {
namespace {

using testing::ScriptedRandom;
using Counts = std::map<int, int>;

// One histogram per pitch field, plus the number of draws tallied.
struct Tally {
    Counts speed, stop, special;
    int draws = 0;
};

// Draws once for every combination of values of the level's draws (sizes in draw order)
// and counts the outcomes of each field.
Tally drawEveryCombination(int level, bool chance, bool serious, const std::vector<int>& sizes) {
    Tally tally;
    // A mixed-radix counter: digit i ranges over [0, sizes[i]), so the loop runs the product of
    // the sizes. For sizes {4, 2} that is 8 runs.
    std::vector<int> digits(sizes.size(), 0);
    for (;;) {
        ScriptedRandom random;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            random.pushInt(digits[i], sizes[i]);
        LevelDrawContext ctx{level, chance, serious};
        PitchRecord drawn;
        EXPECT_TRUE(DrawLevelPitch(random, ctx, drawn));
        // Values left in the script mean the level drew fewer times than the sizes list.
        EXPECT_EQ(random.remaining(), 0u) << "level " << level << " made fewer draws than expected";
        tally.speed[drawn.speedType] += 1;
        tally.stop[drawn.stopCount] += 1;
        tally.special[drawn.specialType] += 1;
        ++tally.draws;
        std::size_t i = 0;
        // Increments with carry, digit 0 fastest. For {4, 2} the order is (0,0) … (3,0), (0,1) …
        // (3,1). Carrying past the last digit ends the loop; an empty sizes list runs exactly
        // once.
        while (i < sizes.size() && ++digits[i] == sizes[i])
            digits[i++] = 0;
        if (i == sizes.size())
            break;
    }
    return tally;
}

// Scales a table of per-draw value counts to the number of combinations drawn.
Counts scaledTo(Counts counts, int total) {
    // The weights need not sum to 1. Each is scaled by total ÷ sum in integer arithmetic, which is
    // exact only when the sum divides the total. For example, kS7 at level 3 has 252 draws, giving
    // 36, 72 and 144.
    int sum = 0;
    for (const auto& [value, n] : counts)
        sum += n;
    for (auto& [value, n] : counts)
        n = n * total / sum;
    return counts;
}

// Stop counts 0, 1 and 2 weighted 1:2:4 over a 7-way draw. kM14 weights special types 0 to 5 over
// a 14-way draw.
const Counts kS7 = {{0, 1}, {1, 2}, {2, 4}};
const Counts kM14 = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 4}};

// Level 1 draws only speed (4-way) and special (2-way); its stop is always 0, and speed type 2
// never occurs. Levels 5 and 6 skip the speed draw and fix it at 2 and 5.
TEST(DrawLevelPitch, LevelsOneToSevenHaveTheirOutcomeShares) {
    const Counts level1Speed = {{0, 1}, {1, 1}, {3, 1}, {4, 1}};
    const Counts level2Special = {{0, 1}, {1, 1}, {2, 2}, {3, 2}};
    const Counts level4Speed = {{0, 1}, {1, 1}, {2, 4}, {3, 1}, {4, 1}, {5, 2}};
    const struct {
        int level;
        std::vector<int> sizes;  // in draw order: speed, stop, special (levels 5 and 6 draw no speed)
        Counts speed, stop, special;
    } levels[] = {
        {1, {4, 2}, level1Speed, {{0, 1}}, {{0, 1}, {1, 1}}},
        {2, {4, 3, 6}, level1Speed, {{0, 1}, {1, 2}}, level2Special},
        {3, {6, 7, 6}, {{0, 1}, {1, 1}, {3, 1}, {4, 1}, {5, 2}}, kS7, level2Special},
        {4, {10, 7, 14}, level4Speed, kS7, kM14},
        {5, {7, 14}, {{2, 1}}, kS7, kM14},
        {6, {7, 14}, {{5, 1}}, kS7, kM14},
        {7, {10, 7, 22}, level4Speed, kS7, {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 8}}},
    };
    for (const auto& l : levels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        const Tally t = drawEveryCombination(l.level, false, false, l.sizes);
        // Map equality also fails if any value outside the weight table appears.
        EXPECT_EQ(t.speed, scaledTo(l.speed, t.draws));
        EXPECT_EQ(t.stop, scaledTo(l.stop, t.draws));
        EXPECT_EQ(t.special, scaledTo(l.special, t.draws));
    }
}

// Even with a fixed outcome, the chance ball at level 7 still consumes all three draws.
TEST(DrawLevelPitch, LevelSevenAlwaysThrowsReturnWarpTwoOnTheChanceBall) {
    const Tally t = drawEveryCombination(7, true, false, {10, 7, 22});
    EXPECT_EQ(t.special, (Counts{{6, t.draws}}));
}

// Level 8 draws special first over 24. Results 7 and 17 through 23 (8 of 24) give special 7 and a
// 10-way speed draw; all others use a 19-way speed draw. The stop draw is fixed at 3 of 7, which
// the 1:2:4 weights place in stop count 2.
TEST(DrawLevelPitch, LevelEightDrawsSpecialFirstAndItsSpeedDependsOnIt) {
    Counts special;
    std::map<bool, Counts> speedByVanishTwo;
    for (int a = 0; a < 24; ++a) {
        const bool vanishTwo = a == 7 || a >= 17;
        const int speedSize = vanishTwo ? 10 : 19;
        for (int b = 0; b < speedSize; ++b) {
            ScriptedRandom random;
            random.pushInt(a, 24);
            random.pushInt(b, speedSize);
            random.pushInt(3, 7);
            LevelDrawContext ctx{8, false, false};
            PitchRecord drawn;
            ASSERT_TRUE(DrawLevelPitch(random, ctx, drawn));
            EXPECT_EQ(random.remaining(), 0u);
            EXPECT_EQ(drawn.specialType == 7, vanishTwo);
            EXPECT_EQ(drawn.stopCount, 2);
            // Counting special only for b == 0 gives each of the 24 first results one count.
            if (b == 0)
                special[drawn.specialType] += 1;
            speedByVanishTwo[vanishTwo][drawn.speedType] += 1;
        }
    }
    EXPECT_EQ(special, (Counts{{0, 2}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 6}, {7, 8}}));
    // The two speed tables sum to 10 and 19, matching the draw sizes. They are scaled by 8 and 16
    // first results respectively.
    EXPECT_EQ(speedByVanishTwo[true],
              scaledTo({{0, 2}, {1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 1}}, 8 * 10));
    EXPECT_EQ(speedByVanishTwo[false],
              scaledTo({{0, 1}, {1, 4}, {2, 4}, {3, 1}, {4, 1}, {5, 4}, {6, 4}}, 16 * 19));
}

// Level 9 draws special (26-way), then speed (20-way), then stop (7-way). A serious ball adds 10
// to the speed type. The chance-ball special table sums to 30 instead of 26.
TEST(DrawLevelPitch, LevelNineDrawsSpecialSpeedStopAndAddsTenWhenSerious) {
    const Counts speed = {{0, 1}, {1, 2}, {2, 4}, {3, 1}, {4, 4}, {5, 4}, {6, 4}};
    const Tally normal = drawEveryCombination(9, false, false, {26, 20, 7});
    EXPECT_EQ(
        normal.special,
        scaledTo({{0, 2}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 6}, {7, 8}, {8, 2}}, normal.draws));
    EXPECT_EQ(normal.speed, scaledTo(speed, normal.draws));
    EXPECT_EQ(normal.stop, scaledTo(kS7, normal.draws));

    const Tally serious = drawEveryCombination(9, false, true, {26, 20, 7});
    Counts seriousSpeed;
    for (auto [t, n] : speed)
        seriousSpeed[t + 10] = n;
    EXPECT_EQ(serious.speed, scaledTo(seriousSpeed, serious.draws));

    // The chance ball has its own special table and is always serious.
    const Tally chance = drawEveryCombination(9, true, false, {30, 20, 7});
    EXPECT_EQ(
        chance.special,
        scaledTo({{0, 2}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {6, 5}, {7, 5}, {8, 8}}, chance.draws));
    // All chance-ball speeds fall in the serious range 10 to 16.
    for (auto [t, n] : chance.speed)
        EXPECT_TRUE(t >= 10 && t <= 16) << t << " x" << n;
}

// Level 10 uses 29-way special, 21-way speed and 11-way stop draws; stop count 3 has weight 4 of
// 11. Its chance ball draws special from 33 but always comes out as 6.
TEST(DrawLevelPitch, LevelTenThrowsThreeStopsAndItsChanceBallIsAlwaysSeriousReturnWarpTwo) {
    const Tally normal = drawEveryCombination(10, false, false, {29, 21, 11});
    EXPECT_EQ(normal.special,
              scaledTo({{0, 2}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 6}, {7, 6}, {8, 2}, {9, 4}},
                       normal.draws));
    EXPECT_EQ(normal.speed,
              scaledTo({{0, 1}, {1, 3}, {2, 4}, {3, 1}, {4, 1}, {5, 3}, {6, 4}, {7, 4}}, normal.draws));
    EXPECT_EQ(normal.stop, scaledTo({{0, 1}, {1, 2}, {2, 4}, {3, 4}}, normal.draws));

    const Tally chance = drawEveryCombination(10, true, false, {33, 21, 11});
    EXPECT_EQ(chance.special, (Counts{{6, chance.draws}}));
    for (auto [t, n] : chance.speed)
        EXPECT_TRUE(t >= 10 && t <= 17) << t << " x" << n;
}

TEST(DrawLevelPitch, OnlyLevelTenReachesThreeStopsSpeedSevenAndSpecialNine) {
    // Indexed by level; entry 0 is unused and entry 8 is skipped below.
    const std::vector<int> sizes[10] = {{},      {4, 2},  {4, 3, 6},   {6, 7, 6}, {10, 7, 14},
                                        {7, 14}, {7, 14}, {10, 7, 22}, {},        {26, 20, 7}};
    for (int level = 1; level <= 9; ++level) {
        if (level == 8)
            continue;  // its second draw size varies; covered above
        const Tally t = drawEveryCombination(level, false, false, sizes[level]);
        EXPECT_EQ(t.stop.count(3), 0u) << level;
        EXPECT_EQ(t.speed.count(7), 0u) << level;
        EXPECT_EQ(t.special.count(9), 0u) << level;
        // Levels 1 and 2 reach at most stop count 1 and special 3.
        if (level <= 2) {
            EXPECT_LE(t.stop.rbegin()->first, 1) << level;
            EXPECT_LE(t.special.rbegin()->first, 3) << level;
        }
    }
}

// Nothing is scripted. The pitch is preset to {3, 2, 1} so an unchanged record shows that
// DrawLevelPitch wrote nothing.
TEST(DrawLevelPitch, RejectsLevelsOutsideOneToTenAndLeavesThePitch) {
    for (int level : {0, 11, -1}) {
        ScriptedRandom random;
        LevelDrawContext ctx{level, false, false};
        PitchRecord drawn{3, 2, 1};
        EXPECT_FALSE(DrawLevelPitch(random, ctx, drawn));
        EXPECT_EQ(drawn, (PitchRecord{3, 2, 1}));
    }
}

// Previous points below 15, including negative ones, give a 10-in-100 chance. From 15 the chance
// equals the previous points, so 40 gives 40 serious draws. It is capped at 100 for any previous
// score above that.
TEST(DecideSerious, ChanceFollowsThePreviousPoints) {
    const struct {
        int previous;
        int seriousDraws;  // how many of r = 1 … 100 give a serious ball
    } cases[] = {{0, 10}, {14, 10}, {15, 15}, {40, 40}, {100, 100}, {-50, 10}, {200, 100}};
    for (const auto& c : cases) {
        int serious = 0;
        for (int k = 0; k < 100; ++k) {
            ScriptedRandom random;
            random.pushInt(k, 100);
            // The bool adds as 0 or 1.
            serious += DecideSerious(random, c.previous);
        }
        EXPECT_EQ(serious, c.seriousDraws) << c.previous;
    }
}

// Each of the three draws gets the same result r - 1 out of 100. A table entry is chosen once the
// running sum reaches r: speed 30 then 70 splits at r = 30. Stop has weight only at index 2, and
// special splits 10 and 90 between indices 0 and 9.
TEST(DrawPitcherPitch, WalksEachTableWithARunningSum) {
    PitcherPercentages tables;
    tables.speed = {30, 70, 0, 0, 0, 0, 0, 0};
    tables.stop = {0, 0, 100, 0};
    tables.special = {10, 0, 0, 0, 0, 0, 0, 0, 0, 90};
    Counts speed;
    for (int r = 1; r <= 100; ++r) {
        ScriptedRandom random;
        for (int k = 0; k < 3; ++k)
            random.pushInt(r - 1, 100);
        PitchRecord drawn;
        DrawPitcherPitch(random, tables, drawn);
        speed[drawn.speedType] += 1;
        EXPECT_EQ(drawn.speedType, r <= 30 ? 0 : 1) << r;
        EXPECT_EQ(drawn.stopCount, 2);
        EXPECT_EQ(drawn.specialType, r <= 10 ? 0 : 9) << r;
    }
    EXPECT_EQ(speed, (Counts{{0, 30}, {1, 70}}));
}

// The speed draw of 80 goes past the table's total of 50, so speedType keeps its old 4. The stop
// and special draws of 0 select index 0.
TEST(DrawPitcherPitch, ATableShortOfTheDrawnNumberKeepsThePreviousValue) {
    PitcherPercentages tables;
    tables.speed = {50, 0, 0, 0, 0, 0, 0, 0};  // sums to 50
    tables.stop = {100, 0, 0, 0};
    tables.special = {100, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ScriptedRandom random;
    random.pushInt(80, 100);
    random.pushInt(0, 100);
    random.pushInt(0, 100);
    PitchRecord drawn{4, 3, 2};
    DrawPitcherPitch(random, tables, drawn);
    EXPECT_EQ(drawn, (PitchRecord{4, 0, 0}));
}

}  // namespace
}  // namespace zephron
