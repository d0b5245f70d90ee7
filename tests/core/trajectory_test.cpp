/*
 * Tests BuildTrajectory, which fills a fixed array of ball positions, one per tick from the
 * release point, under a speed rule, a stop count and a special kind, and reports the last index,
 * any turn and any error. build runs it with an empty ScriptedRandom, and buildPitch first looks
 * up a speed type's km/h and rule through speedInfo. Expected positions are recomputed with the
 * same float roundings the builder uses, so most checks compare exactly rather than within a
 * tolerance. expectWellFormed checks the shape every flight shares, and firstBeyond finds where a
 * flight passes a position.
 */
#include "core/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/pitch_tables.h"
#include "core/simulate.h"
#include "support/scripted_random.h"

using namespace zephron::core;

namespace zephron {
namespace {

using testing::ScriptedRandom;

struct Built {
    Trajectory t;
    TrajectoryResult result;
};

Built build(int kmh, SpeedRule rule, int stops, int special,
            std::optional<RandomSteps> steps = std::nullopt) {
    Built b;
    ScriptedRandom noDraws;
    // With no steps and the random rule the steps are drawn from the generator, as the draw test
    // shows, so random flights here pass their steps.
    b.result = BuildTrajectory({kmh, rule, stops, special, steps}, noDraws, b.t);
    return b;
}

Built buildPitch(int speedType, int stops, int special, std::optional<RandomSteps> steps = std::nullopt) {
    const SpeedInfo* info = speedInfo(speedType);
    return build(info->kmPerHour, info->rule, stops, special, steps);
}

// Index of the first entry beyond x, -1 when none.
int firstBeyond(const Trajectory& t, float x, int from = 0) {
    for (int i = from; i < kTrajectorySize && t[i] >= 0; ++i) {
        if (t[i] > x)
            return i;
    }
    return -1;
}

// Every flight: starts at the release point, ends with an unused entry, keeps the last index unused.
void expectWellFormed(const Built& b) {
    EXPECT_EQ(b.t[0], field::kRelease);
    EXPECT_LE(b.result.lastIndex, kLastWritableIndex);
    // The entry after the last must be unused and, with the bound above, the final array slot is
    // never written, so the end of a flight can be found by scanning.
    EXPECT_EQ(b.t[b.result.lastIndex + 1], kUnusedPosition);
    EXPECT_EQ(b.t[kTrajectorySize - 1], kUnusedPosition);
    for (int i = 0; i <= b.result.lastIndex; ++i)
        ASSERT_GE(b.t[i], 0) << i;
}

TEST(BaseStep, RoundsTwiceToSinglePrecision) {
    // BaseStep rounds to float before and after dividing by 100; 61.916664 differs from the
    // single-rounding result, so EXPECT_EQ pins the double rounding.
    EXPECT_EQ(BaseStep(60), 61.916664f);
    EXPECT_NE(BaseStep(60), 61.916668f);  // what a single rounding would give
    EXPECT_EQ(BaseStep(60), static_cast<float>(static_cast<float>(6191.6666666) / 100.0));
}

TEST(ConstantRule, SixtyKmPerHourEndsAtIndex125) {
    const Built b = build(60, SpeedRule::Constant, 0, 0);
    expectWellFormed(b);
    // Release at 1700 plus one step gives 1761.9166; 125 steps reach about 9439.58, the first
    // entry past field::kEnd, which ends the flight.
    EXPECT_EQ(b.t[1], 1761.9166f);
    EXPECT_EQ(b.result.lastIndex, 125);
    EXPECT_FLOAT_EQ(b.t[125], 9439.582f);
    EXPECT_LE(b.t[124], field::kEnd);
    // Each entry is the previous stored entry plus the step, rounded when stored.
    for (int i = 1; i <= 125; ++i)
        EXPECT_EQ(b.t[i], b.t[i - 1] + BaseStep(60)) << i;
}

TEST(Stops, TheBallStandsTwentyOneTicksAtEachStopPoint) {
    const Built one = build(60, SpeedRule::Constant, 1, 0);
    expectWellFormed(one);
    // Searching past 4599.99 lands on the stop point itself, the first entry at 4600.
    const int at = firstBeyond(one.t, 4599.99f);
    ASSERT_GT(at, 0);
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(one.t[at + k], 4600.0f) << k;
    // Then it jumps to the first position computed past 4600.
    EXPECT_EQ(one.t[at + 21], one.t[at - 1] + BaseStep(60));
    EXPECT_GT(one.t[at + 21], 4600.0f);

    const Built three = build(130, SpeedRule::Constant, 3, 0);
    expectWellFormed(three);
    for (float stop : field::kStopPoints) {
        int run = 0;
        for (int i = 0; i <= three.result.lastIndex; ++i)
            run += three.t[i] == stop;
        EXPECT_EQ(run, 21) << stop;
    }
    // Three stops add 63 entries to the plain flight.
    EXPECT_EQ(three.result.lastIndex, build(130, SpeedRule::Constant, 0, 0).result.lastIndex + 63);
}

TEST(Stops, ASlowingBallTouchesTheStopOnceThenStandsAtItsNextPosition) {
    const Built b = build(110, SpeedRule::Slowing, 1, 0);
    expectWellFormed(b);
    const int at = firstBeyond(b.t, 4599.99f);
    EXPECT_EQ(b.t[at], 4600.0f);
    EXPECT_GT(b.t[at + 1], 4600.0f);
    for (int k = 1; k <= 21; ++k)
        EXPECT_EQ(b.t[at + k], b.t[at + 1]) << k;
    EXPECT_GT(b.t[at + 22], b.t[at + 1]);
}

TEST(Stops, AnOutOfRangeCountIsReportedAndBuildsNoStop) {
    // -1 and 4 lie outside 0 to 3: the error is flagged and the flight matches the plain one
    // ending at index 125.
    for (int stops : {-1, 4}) {
        const Built b = build(60, SpeedRule::Constant, stops, 0);
        EXPECT_TRUE(b.result.stopCountError);
        EXPECT_EQ(b.result.lastIndex, 125);
    }
}

TEST(SlowingRule, StepsDecayAfter4300) {
    const Built b = build(110, SpeedRule::Slowing, 0, 0);
    expectWellFormed(b);
    const float base = BaseStep(110);
    // The rule looks at the previous position: every entry up to the first one past 4300 still
    // used the base step, and the slowing starts with the next.
    const int change = firstBeyond(b.t, 4300);
    for (int i = 1; i <= change; ++i)
        EXPECT_EQ(b.t[i], b.t[i - 1] + base) << i;
    // First slow step: 0.6 b, once decayed by 0.993 (no stop ahead).
    const float c1 = static_cast<float>(static_cast<float>(0.6 * base) * 0.993);
    EXPECT_EQ(b.t[change + 1], b.t[change] + c1);
    const float c2 = static_cast<float>(c1 * 0.993);
    EXPECT_EQ(b.t[change + 2], b.t[change + 1] + c2);
}

TEST(RisingRule, TheFactorGrowsByOneHundredthThenFourHundredths) {
    const Built b = build(80, SpeedRule::Rising, 0, 0);
    expectWellFormed(b);
    const float base = BaseStep(80);
    // The factor starts at 0.5 and grows before each use, by 0.01 while the previous position is
    // at most 2700 and by 0.04 after, so the first step is 0.51 × base. ASSERT stops at the first
    // mismatch, since every later entry would differ too.
    float e = 0.5f;
    float x = 1700;
    for (int i = 1; i <= b.result.lastIndex; ++i) {
        e = static_cast<float>(e + (x <= 2700 ? 0.01 : 0.04));
        x = x + static_cast<float>(static_cast<double>(base) * e);
        ASSERT_EQ(b.t[i], x) << i;
    }
    EXPECT_GT(b.t[b.result.lastIndex], field::kEnd);
}

TEST(RandomRule, UsesTheFourSegmentStepsAndRecordsThem) {
    const RandomSteps steps{50, 100, 75, 120};
    const Built b = build(90, SpeedRule::Random, 0, 0, steps);
    expectWellFormed(b);
    EXPECT_EQ(b.result.randomSteps, steps);
    for (int i = 1; i <= b.result.lastIndex; ++i) {
        const float prev = b.t[i - 1];
        // The segment is chosen by the previous position, each boundary belonging to the lower
        // segment.
        const float step = prev <= 3000 ? 50 : prev <= 4300 ? 100 : prev <= 5600 ? 75 : 120;
        EXPECT_EQ(b.t[i], prev + step) << i;
    }
}

TEST(RandomRule, WithThreeStopsTheThirdSegmentRunsOnToTheThirdStop) {
    // The third stop, 5650, lies past the 5600 segment edge; the step of 30 stays in force until
    // the ball has stood at the stop, and only then does 200 apply.
    const RandomSteps steps{100, 100, 30, 200};
    const Built b = build(90, SpeedRule::Random, 3, 0, steps);
    expectWellFormed(b);
    const int third = firstBeyond(b.t, 5649.99f);
    ASSERT_GT(third, 0);
    EXPECT_EQ(b.t[third], 5650.0f);
    // The position past 5600 but short of 5650 was still reached with the third step.
    EXPECT_GT(b.t[third - 1], 5600.0f);
    EXPECT_EQ(b.t[third - 1], b.t[third - 2] + 30.0f);
    EXPECT_EQ(b.t[third + 21], b.t[third - 1] + 30.0f);
    EXPECT_EQ(b.t[third + 22], b.t[third + 21] + 200.0f);
}

TEST(RandomRule, DrawsStepsBetweenHalfAndTwiceTheBaseAndTurnsNegativeStepsInto999) {
    ScriptedRandom random;
    // Each draw r becomes (r × 1.5 + 0.5) × base, so 0 gives half the base and 0.999 nearly twice
    // it; the third step, drawn from 0.5, is not checked.
    for (double r : {0.0, 0.25, 0.5, 0.999})
        random.push(r);
    Trajectory t;
    const auto result = BuildTrajectory({90, SpeedRule::Random, 0, 0, std::nullopt}, random, t);
    const float b = BaseStep(90);
    EXPECT_EQ(result.randomSteps[0], static_cast<float>(0.5 * b));
    EXPECT_EQ(result.randomSteps[1], static_cast<float>((0.25 * 1.5 + 0.5) * b));
    EXPECT_EQ(result.randomSteps[3], static_cast<float>((0.999 * 1.5 + 0.5) * b));

    const Built negative = build(90, SpeedRule::Random, 0, 0, RandomSteps{-5, 100, 100, 100});
    EXPECT_EQ(negative.t[1], 1700 + 999.0f);
}

TEST(DropAndSurge, ChangeStepPast5500) {
    // Past 5500 the Drop ball steps 0.4 times the base and the Surge ball 2.1 times; at most 5500
    // both keep the base.
    for (auto [rule, factor] : {std::pair{SpeedRule::Drop, 0.4}, std::pair{SpeedRule::Surge, 2.1}}) {
        const Built b = build(180, rule, 0, 0);
        expectWellFormed(b);
        const float base = BaseStep(180);
        const float d = static_cast<float>(factor * base);
        for (int i = 1; i <= b.result.lastIndex; ++i) {
            EXPECT_EQ(b.t[i], b.t[i - 1] + (b.t[i - 1] <= 5500 ? base : d)) << i;
        }
    }
}

TEST(ReturnWarpTwo, MirrorsEverythingPast5700AndFliesHome) {
    // Special 6 is compared entry for entry with the plain flight of speed type 1, 130 km/h.
    // Example: a plain position of 5800 is stored as 7550 + 1750 = 9300; positions at most 5700
    // are unchanged.
    const Built plain = buildPitch(1, 0, 0);
    const Built b = buildPitch(1, 0, 6);
    expectWellFormed(b);
    const int turn = b.result.turnIndex;
    EXPECT_EQ(turn, firstBeyond(plain.t, 5700));
    for (int i = 1; i <= plain.result.lastIndex; ++i) {
        const float x = plain.t[i];
        const float want = x > 5700 ? 7550 + std::nearbyint(7550 - x) : x;
        EXPECT_EQ(b.t[i], want) << i;
    }
    // After the mirrored part the ball comes back with the rule's last step until below 1700.
    const float step = BaseStep(130);
    for (int i = plain.result.lastIndex + 1; i <= b.result.lastIndex; ++i)
        EXPECT_EQ(b.t[i], b.t[i - 1] - step);
    EXPECT_LT(b.t[b.result.lastIndex], 1700);
    EXPECT_GE(b.t[b.result.lastIndex - 1], 1700);
}

TEST(ReturnWarpTwo, MirrorRoundsHalvesToEven) {
    // 5800 → 9300 and 7550 stays; a position of 5700.5 mirrors to 7550 + round(1849.5) = 9400.
    EXPECT_EQ(7550 + std::nearbyint(7550 - 5800.0f), 9300.0f);
    EXPECT_EQ(7550 + std::nearbyint(7550 - 7550.0f), 7550.0f);
    EXPECT_EQ(7550 + std::nearbyint(7550 - 5700.5f), 9400.0f);
    // 7550 - 5701.5 = 1848.5 is a half too and rounds down to the even 1848.
    EXPECT_EQ(7550 + std::nearbyint(7550 - 5701.5f), 9398.0f);
}

TEST(Boomerang, TurnsBeforeTheHomeRunEdgeAndReturnsToThePitcher) {
    // The highest position stays under 8455 and comes just before the turn; from the turn on each
    // entry is one BaseStep(180) behind the last, down to the first entry below 1700.
    const Built b = buildPitch(2, 0, 8);  // 180 km/h
    expectWellFormed(b);
    const int turn = b.result.turnIndex;
    ASSERT_GT(turn, 0);
    float highest = 0;
    for (int i = 0; i <= b.result.lastIndex; ++i)
        highest = std::max(highest, b.t[i]);
    EXPECT_LT(highest, 8455);
    EXPECT_EQ(highest, b.t[turn - 1]);
    EXPECT_LT(b.t[turn], b.t[turn - 1]);
    for (int i = turn; i <= b.result.lastIndex; ++i)
        EXPECT_EQ(b.t[i], b.t[i - 1] - BaseStep(180)) << i;
    EXPECT_LT(b.t[b.result.lastIndex], 1700);
}

TEST(Boomerang, SlowingWithThreeStopsFliesAllTheWayBack) {
    // The longest defined flight: past index 500, it still returns to the pitcher by the rules,
    // so a swing on its way back meets the ball where it is.
    const Built b = buildPitch(3, 3, 8);
    // truncated stays false though more than 500 entries are used; from the turn every entry lies
    // below its predecessor.
    EXPECT_FALSE(b.result.truncated);
    EXPECT_GT(b.result.lastIndex, 500);
    EXPECT_LT(b.t[b.result.lastIndex], 1700);
    EXPECT_GE(b.t[b.result.lastIndex - 1], 1700);
    expectWellFormed(b);
    for (int i = b.result.turnIndex; i <= b.result.lastIndex; ++i)
        ASSERT_LT(b.t[i], b.t[i - 1]) << i;
}

TEST(AllPitchKinds, EveryFlightIsWellFormedAndNoneIsCut) {
    // Random speeds at their slowest (R = 0) make the longest random flights.
    for (int speed : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}) {
        for (int stops = 0; stops <= 3; ++stops) {
            for (int special = 0; special <= 9; ++special) {
                std::optional<RandomSteps> steps;
                if (speed == 5 || speed == 15) {
                    const float half = 0.5f * BaseStep(speedInfo(speed)->kmPerHour);
                    steps = RandomSteps{half, half, half, half};
                }
                const Built b = buildPitch(speed, stops, special, steps);
                SCOPED_TRACE(std::to_string(speed) + ":" + std::to_string(stops) + ":" +
                             std::to_string(special));
                expectWellFormed(b);
                EXPECT_FALSE(b.result.truncated);
            }
        }
    }
}

TEST(AllPitchKinds, EveryNonRandomKindCrossesTheHomeRunWindowExceptSeriousSurge) {
    // The serious surge ball (270 km/h) steps 585 twips past 5500, far wider than the
    // 80-twip window, and with its phase it never lands inside; every other kind does.
    for (int speed : {0, 1, 2, 3, 4, 6, 7, 10, 11, 12, 13, 14, 16, 17}) {
        for (int stops = 0; stops <= 2; ++stops) {
            for (int special = 0; special <= 8; ++special) {
                const Built b = buildPitch(speed, stops, special);
                bool inWindow = false;
                // The window is open at both ends, 8374 < x < 8455, and the whole array is
                // scanned, unused entries included.
                for (float x : b.t)
                    inWindow = inWindow || (x > 8374 && x < 8455);
                EXPECT_EQ(inWindow, speed != 17) << speed << ":" << stops << ":" << special;
            }
        }
    }
}

}  // namespace
}  // namespace zephron
