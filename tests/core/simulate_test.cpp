/*
 * Tests the judging around one pitch: SimulateBall scores a swing at a recorded trajectory index,
 * CanStillReachTarget checks the restart thresholds still ahead, ApplyUnlocks opens levels from
 * its table, and SoundRuleForRandomSpeed picks a ball sound and frequency. indexWithin searches
 * the flight that BuildPitchTrajectory really builds, so the judged indexes come from the same
 * trajectory SimulateBall uses rather than from fixed numbers.
 */
#include "core/simulate.h"

#include <gtest/gtest.h>

#include "core/pitch_tables.h"
#include "core/sound_rule.h"
#include "support/scripted_random.h"

using namespace zephron::core;

namespace zephron {
namespace {

const RandomSteps kNoSteps{-1, -1, -1, -1};

// The index of the first position of a plain pitch inside [lo, hi), -1 when none.
int indexWithin(int speedType, int stops, int special, float lo, float hi) {
    // No recorded steps and an empty random source, so the flight comes out the same on every
    // call.
    Trajectory t;
    testing::ScriptedRandom none;
    BuildPitchTrajectory({static_cast<std::int16_t>(speedType), static_cast<std::int16_t>(stops),
                          static_cast<std::int16_t>(special)},
                         std::nullopt, none, t);
    for (int i = 0; i < kTrajectorySize; ++i) {
        if (t[i] >= lo && t[i] < hi)
            return i;
    }
    return -1;
}

TEST(SimulateBall, JudgesTheRecordedPosition) {
    // An index inside this window scores 100, or 200 with the last flag set, which also reports
    // timing code 3.
    const int homeRun = indexWithin(0, 0, 0, 8375, 8455);
    ASSERT_GE(homeRun, 0);
    EXPECT_EQ(SimulateBall(0, 0, 0, homeRun, kNoSteps, false).points, 100);
    EXPECT_EQ(SimulateBall(0, 0, 0, homeRun, kNoSteps, true).points, 200);
    EXPECT_EQ(SimulateBall(0, 0, 0, homeRun, kNoSteps, true).timingCode, 3);
    // The release point is long before the zone.
    EXPECT_EQ(SimulateBall(0, 0, 0, 0, kNoSteps, false).points, 0);
    EXPECT_EQ(SimulateBall(0, 0, 0, 0, kNoSteps, true).points, -100);
}

TEST(SimulateBall, NoSwingScoresNothingOrTheLeftAlonePenalty) {
    // Index -1 is no swing: it scores nothing unless the flag is set, and then special 3 costs 50
    // while specials 8 and 6 cost 100.
    EXPECT_EQ(SimulateBall(1, 2, 3, -1, kNoSteps, false).points, 0);
    EXPECT_EQ(SimulateBall(1, 2, 3, -1, kNoSteps, true).points, -50);
    EXPECT_EQ(SimulateBall(1, 2, 8, -1, kNoSteps, true).points, -100);
    EXPECT_EQ(SimulateBall(1, 2, 6, -1, kNoSteps, true).points, -100);
}

TEST(SimulateBall, AnUnknownSpeedTypeIsNotThrown) {
    // These codes lie outside the speed types the trajectory tests build (0 to 7 and 10 to 17);
    // each is flagged and scores 0.
    for (int speed : {-1, 8, 9, 18}) {
        const SimulatedBall b = SimulateBall(speed, 0, 0, 100, kNoSteps, false);
        EXPECT_TRUE(b.unknownSpeedType) << speed;
        EXPECT_EQ(b.points, 0);
    }
}

TEST(SimulateBall, RandomBallsUseTheRecordedSteps) {
    // With a constant step of 100 the ball passes 8400 at index 67.
    const RandomSteps steps{100, 100, 100, 100};
    EXPECT_EQ(SimulateBall(5, 0, 0, 67, steps, false).points, 100);
    EXPECT_EQ(SimulateBall(5, 0, 0, 66, steps, false).points, 72);  // 8300
}

TEST(CanStillReachTarget, ChecksEveryLaterCheckpoint) {
    // Zero-initialized, so only checkpoint 3 asks for any points.
    RestartThresholds t{};
    t[3] = 250;
    EXPECT_FALSE(CanStillReachTarget(7, 40, t));  // 40 + 0 × 100 < 250
    EXPECT_TRUE(CanStillReachTarget(8, 150, t));  // one ball to go: 150 + 100 ≥ 250
    EXPECT_FALSE(CanStillReachTarget(8, 149, t));
    EXPECT_TRUE(CanStillReachTarget(6, 0, t));  // checkpoint 3 already behind

    RestartThresholds last{};
    last[10] = 1000;
    EXPECT_TRUE(CanStillReachTarget(9, 0, last));  // 0 + 9 × 100 + 100
    last[10] = 1001;
    EXPECT_FALSE(CanStillReachTarget(9, 0, last));
    EXPECT_TRUE(CanStillReachTarget(10, 0, RestartThresholds{}));
}

TEST(ApplyUnlocks, FollowsTheTableInOrder) {
    // Indexed by level; levels 1 to 5 start playable.
    std::array<bool, 11> playable{false, true, true, true, true, true, false, false, false, false, false};
    EXPECT_TRUE(ApplyUnlocks(1, 899, playable).empty());
    EXPECT_TRUE(ApplyUnlocks(2, 849, playable).empty());
    // Fired rows come back as pointers into the table, and the matching playable flag is set as a
    // side effect.
    auto fired = ApplyUnlocks(1, 900, playable);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0]->level, 6);
    EXPECT_EQ(fired[0]->settingsRecord, 5);
    EXPECT_STREQ(fired[0]->message, "レベル６が使用できるようになりました");
    EXPECT_TRUE(playable[6]);
    EXPECT_TRUE(ApplyUnlocks(1, 1000, playable).empty());  // already playable

    // Level 9 needs 6, 7 and 8 already playable.
    playable[8] = true;
    // Level 7 is still locked, so level 9 waits even with 600.
    EXPECT_TRUE(ApplyUnlocks(8, 600, playable).empty());
    playable[7] = true;
    fired = ApplyUnlocks(8, 600, playable);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0]->level, 9);
    EXPECT_EQ(ApplyUnlocks(9, 500, playable).at(0)->message,
              std::string("レベル10が使用できるようになりました"));
}

TEST(SoundRuleForRandomSpeed, PicksTheSoundFromTheFirstThreeSteps) {
    testing::ScriptedRandom none;
    // With 95 close to the first step of 100 the normal sound plays at 22050; 160 and 40 pick the
    // up and down sounds instead.
    auto normal = SoundRuleForRandomSpeed(100, 105, 95, false, none);
    EXPECT_EQ(normal.intSndPitch, BallSoundNormal);
    EXPECT_EQ(normal.frequency, 22050);
    auto up = SoundRuleForRandomSpeed(100, 105, 160, false, none);
    EXPECT_EQ(up.intSndPitch, BallSoundUp);
    EXPECT_EQ(up.frequency, 15000);
    auto down = SoundRuleForRandomSpeed(100, 105, 40, false, none);
    EXPECT_EQ(down.intSndPitch, BallSoundDown);
    auto seriousNormal = SoundRuleForRandomSpeed(180, 200, 170, true, none);
    EXPECT_EQ(seriousNormal.frequency, 33075);
    EXPECT_EQ(SoundRuleForRandomSpeed(180, 200, 290, true, none).frequency, 26063);
    EXPECT_EQ(SoundRuleForRandomSpeed(180, 200, 70, true, none).frequency, 30000);
}

TEST(SoundRuleForRandomSpeed, OtherwiseDrawsTheSoundAndTakesTheFrequencyFromTheFirstStep) {
    const struct {
        float r1;
        int pick;
        int sound;
        int frequency;
    } cases[] = {{60, 0, 0, 11025},  {100, 0, 0, 22050}, {150, 0, 0, 33075}, {200, 0, 0, 49613},
                 {300, 0, 0, 63026}, {60, 1, 1, 15000},  {60, 2, 2, 15000}};
    for (const auto& c : cases) {
        testing::ScriptedRandom random;
        // One scripted draw with range 3; sound 0 takes its frequency from the first step (60
        // gives 11025, 300 gives 63026), while sounds 1 and 2 give 15000 here.
        random.pushInt(c.pick, 3);
        // r3 far from r1 in neither direction, so only the draw decides.
        const auto choice = SoundRuleForRandomSpeed(c.r1, 0, c.r1, false, random);
        EXPECT_EQ(choice.intSndPitch, c.sound) << c.r1;
        EXPECT_EQ(choice.frequency, c.frequency) << c.r1;
    }
}

}  // namespace
}  // namespace zephron
