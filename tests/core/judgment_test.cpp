/*
 * Tests the scoring rules in core/judgment. JudgeSwingAt turns a swing position, the chance-ball
 * flag and a special type into points and a timing code. HitSoundForTiming maps that code to a
 * sound, and ClassifyPoints buckets points into classes. Most rows sit on either side of a band
 * edge.
 */
#include "core/judgment.h"

#include <gtest/gtest.h>

using namespace zephron::core;

namespace zephron {
namespace {

// Paired rows such as 7905.99 → 0 and 7906 → 15 show that bands start at whole x values. Codes run
// from -1 before the first hit band to 7 from 8920 on, with the 100-point peak (code 3) spanning
// 8375 up to 8455.
TEST(JudgeSwingAt, BandEdgesGiveTheirPointsAndTimingCodes) {
    const struct {
        float x;
        int points;
        int code;
    } cases[] = {
        {-100, 0, -1},     {7905, 0, -1},    {7905.99f, 0, -1}, {7906, 15, 0},    {7928.9f, 15, 0},
        {7929, 19, 0},     {8073, 40, 1},    {8289, 72, 2},     {8336.9f, 75, 2}, {8337, 79, 2},
        {8351, 82, 2},     {8363, 85, 2},    {8374.99f, 85, 2}, {8375, 100, 3},   {8400, 100, 3},
        {8454.9f, 100, 3}, {8455, 85, 4},    {8474, 82, 4},     {8483, 79, 4},    {8552, 68, 5},
        {8759, 36, 6},     {8919.9f, 15, 6}, {8920, 0, 7},      {9439, 0, 7},
    };
    for (const auto& c : cases) {
        // Not the chance ball, special type 0.
        const SwingJudgment j = JudgeSwingAt(c.x, false, 0);
        EXPECT_EQ(j.points, c.points) << c.x;
        EXPECT_EQ(j.timingCode, c.code) << c.x;
    }
}

// On the chance ball hits double (100 → 200, 15 → 30) and misses cost points. No swing costs 50,
// or 100 with special 6 or 8. Early swings cost 100 below 2015 and climb to -30 by 7751. Late
// swings cost 30 up to 8969 and fall to -50 from 9370.
TEST(JudgeSwingAt, TheChanceBallDoublesPointsAndPunishesMisses) {
    EXPECT_EQ(JudgeSwingAt(8400, true, 0).points, 200);
    EXPECT_EQ(JudgeSwingAt(7906, true, 0).points, 30);
    const struct {
        float x;
        int special;
        int points;
    } misses[] = {
        {kNoSwingPosition, 0, -50},
        {kNoSwingPosition, 6, -100},
        {kNoSwingPosition, 8, -100},
        {kNoSwingPosition, 9, -50},
        {1700, 0, -100},
        {2014.9f, 0, -100},
        {2015, 0, -97},
        {7750, 0, -34},
        {7751, 0, -30},
        {7905, 0, -30},
        {8920, 0, -30},
        {8969, 8, -30},
        {8970, 0, -32},
        {9369, 0, -46},
        {9370, 0, -50},
        {-100, 0, -100},
    };
    for (const auto& m : misses)
        EXPECT_EQ(JudgeSwingAt(m.x, true, m.special).points, m.points) << m.x;
}

// The codes mirror around the home-run code 3: 0 and 6, 1 and 5, 2 and 4 give the same sound.
// Codes outside 0 to 6 give no sound.
TEST(HitSound, FollowsTheTimingCode) {
    EXPECT_EQ(HitSoundForTiming(0), HitSound::Hebo);
    EXPECT_EQ(HitSoundForTiming(6), HitSound::Hebo);
    EXPECT_EQ(HitSoundForTiming(1), HitSound::Hit);
    EXPECT_EQ(HitSoundForTiming(5), HitSound::Hit);
    EXPECT_EQ(HitSoundForTiming(2), HitSound::Kyoda);
    EXPECT_EQ(HitSoundForTiming(4), HitSound::Kyoda);
    EXPECT_EQ(HitSoundForTiming(3), HitSound::Homerun);
    EXPECT_EQ(HitSoundForTiming(-1), HitSound::None);
    EXPECT_EQ(HitSoundForTiming(7), HitSound::None);
}

// With the flag set, positive points are halved before bucketing: 79 becomes 39 (WeakHit), 80
// becomes 40 (Hit), 150 becomes 75 (StrongHit) and 200 becomes 100 (HomeRun). A negative score
// stays a Miss either way.
TEST(ClassifyPoints, HalvesOnlyThePositiveTenthBall) {
    EXPECT_EQ(ClassifyPoints(0, false), PointClass::Miss);
    EXPECT_EQ(ClassifyPoints(-30, true), PointClass::Miss);
    EXPECT_EQ(ClassifyPoints(39, false), PointClass::WeakHit);
    EXPECT_EQ(ClassifyPoints(40, false), PointClass::Hit);
    EXPECT_EQ(ClassifyPoints(79, true), PointClass::WeakHit);  // 39 after halving
    EXPECT_EQ(ClassifyPoints(80, true), PointClass::Hit);
    EXPECT_EQ(ClassifyPoints(150, true), PointClass::StrongHit);
    EXPECT_EQ(ClassifyPoints(150, false), PointClass::HomeRun);
    EXPECT_EQ(ClassifyPoints(200, true), PointClass::HomeRun);
    EXPECT_EQ(ClassifyPoints(99, false), PointClass::StrongHit);
}

}  // namespace
}  // namespace zephron
