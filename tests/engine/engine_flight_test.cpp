/*
 * Drives the engine through training pitches on the fixture's virtual clock and checks, tick by
 * tick, where each kind of special ball is shown, hidden or doubled. FlightTest::fly enters
 * training with a chosen speed, stops and special, pitches, then ticks while the phase is Flying,
 * keeping a TickShot per tick. Tests map each recorded flight index to its x position through the
 * state's trajectory and compare it with the zone bounds. The last shot is the tick that finds the
 * end of the flight, so most loops stop one short of it.
 */
#include <algorithm>
#include <set>

#include "engine_fixture.h"

using namespace zephron::core;

namespace zephron::testing {
namespace {

// Taken right after each tick is handled, so it shows what that tick drew.
struct TickShot {
    int ballIndex;
    std::vector<int> shown;  // speBall shapes visible after the tick
    bool clones;             // speBall2 and speBall3 visible at the ball
    int period;              // the tick period in use after the tick
    int batterFrame;
};

class FlightTest : public EngineTest {
  protected:
    // Pitches the chosen ball in training and records every flight tick until it is over.
    // `swingBeforeTick` presses for a swing just before that tick (counted from 0).
    std::vector<TickShot> fly(int speed, int stops, int special, int swingBeforeTick = -1) {
        train(speed, stops, special);
        pitch();
        std::vector<TickShot> shots;
        // The 3000 cap ends the loop even if a flight never leaves Flying.
        for (int t = 0; state().tickPhase == TickPhase::Flying && t < 3000; ++t) {
            // The default of -1 never equals t, so no swing is pressed.
            if (t == swingBeforeTick)
                tap();
            tick();
            const int i = engine.flight().ballIndex;
            // Bounds are checked first, so an index outside the shapes, such as -1, reads no view
            // array.
            const bool clones = i >= 0 && i < kBallShapes && view().cloneBehind[i] && view().cloneAhead[i];
            shots.push_back({i, shownBalls(), clones, clock.tickPeriod(), view().batterFrame});
        }
        return shots;
    }
    // Reads the engine's own state rather than the EngineTestAccess state used by state().
    float x(int index) const { return engine.state().trajectory[index]; }
};

TEST_F(FlightTest, APlainBallShowsOneShapeAtEachTickIndex) {
    const auto shots = fly(0, 0, 0);
    ASSERT_EQ(shots.size(), 127u);  // 126 positions and the tick that finds the end
    for (std::size_t t = 0; t + 1 < shots.size(); ++t) {
        EXPECT_EQ(shots[t].ballIndex, static_cast<int>(t));
        EXPECT_EQ(shots[t].shown, std::vector<int>{static_cast<int>(t)});
    }
    EXPECT_TRUE(shots.back().shown.empty());
    EXPECT_EQ(state().ballInPlay, BallInPlay::None);
    EXPECT_EQ(view().panels[2], "見逃し！");
    EXPECT_EQ(view().comment, "とりあえず振れ！");
}

TEST_F(FlightTest, VanishingBallIsHiddenBetween2200And4450) {
    const auto shots = fly(0, 0, 1);
    int hidden = 0;
    for (std::size_t t = 0; t + 1 < shots.size(); ++t) {
        // x of the index the ball is at, whether or not a shape is shown for it.
        const float at = x(shots[t].ballIndex);
        const bool invisible = at > 2200 && at < 4450;
        EXPECT_EQ(shots[t].shown.empty(), invisible) << at;
        hidden += invisible;
    }
    // Guards against a pass where the zone is never crossed and every check holds trivially.
    EXPECT_GT(hidden, 30);
}

TEST_F(FlightTest, ClonesFlyAlongBetween2000And7000) {
    const auto shots = fly(0, 0, 2);
    for (std::size_t t = 0; t + 1 < shots.size(); ++t) {
        const float at = x(shots[t].ballIndex);
        EXPECT_EQ(shots[t].clones, at > 2000 && at < 7000) << at;
    }
}

TEST_F(FlightTest, AfterimagesFlickerOnTheFastTickAndReturnToTheNormalPeriod) {
    const auto shots = fly(0, 0, 3);
    std::set<int> periods;
    int flickerTicks = 0;
    for (std::size_t t = 0; t + 1 < shots.size(); ++t) {
        const TickShot& s = shots[t];
        const float at = x(s.ballIndex);
        periods.insert(s.period);
        // The first five indexes are left out of the flicker check; past 7000 the normal period of
        // 14 must be back.
        if (at < 7000 && s.ballIndex > 4) {
            EXPECT_EQ(s.period, 5);
            ASSERT_EQ(s.shown.size(), 1u);
            const int offset = s.shown[0] - s.ballIndex;
            // The one shape shown sits three indexes ahead of the ball, three behind, or on it.
            EXPECT_TRUE(offset == 3 || offset == -3 || offset == 0) << offset;
            ++flickerTicks;
        } else if (at >= 7000) {
            EXPECT_EQ(s.period, 14);
        }
    }
    EXPECT_EQ(periods, (std::set<int>{5, 14}));
    // Every position of the clone zone takes three fast ticks: ahead, behind, in place.
    std::set<int> zoneIndexes;
    for (const auto& s : shots) {
        if (s.ballIndex > 4 && x(s.ballIndex) < 7000)
            zoneIndexes.insert(s.ballIndex);
    }
    // For example, 20 indexes in the zone must give 60 flicker ticks.
    EXPECT_EQ(flickerTicks, 3 * static_cast<int>(zoneIndexes.size()));
}

TEST_F(FlightTest, WarpJumpsOverEverythingBetween3000And4450) {
    const auto shots = fly(0, 0, 4);
    // Starts at 1 because each step compares with the tick before; it checks the shown shape, not
    // the flight index.
    for (std::size_t t = 1; t + 1 < shots.size(); ++t) {
        ASSERT_EQ(shots[t].shown.size(), 1u);
        const float at = x(shots[t].shown[0]);
        EXPECT_FALSE(at > 3000 && at < 4450) << at;
        // The tick that first passes 3000 must land at 4450 or beyond.
        if (x(shots[t - 1].ballIndex) <= 3000 && at > 3000) {
            EXPECT_GE(at, 4450);
        }
    }
}

TEST_F(FlightTest, ReturnWarpStandsAtAStopOnlyOneTickOnItsSecondPass) {
    const auto shots = fly(0, 1, 5);
    std::vector<int> standsAtStop;  // lengths of the runs of ticks at 4600
    int run = 0;
    for (std::size_t t = 0; t + 1 < shots.size(); ++t) {
        // Exact float comparison: only ticks standing on the stop itself count.
        if (x(shots[t].ballIndex) == 4600) {
            ++run;
        } else if (run > 0) {
            standsAtStop.push_back(run);
            run = 0;
        }
    }
    // The first pass stands 21 ticks at the stop, the second pass only one.
    EXPECT_EQ(standsAtStop, (std::vector<int>{21, 1}));
}

TEST_F(FlightTest, ReturnWarpsGoBackOnceOrTwice) {
    for (auto [special, passes] : {std::pair{5, 2}, std::pair{9, 3}}) {
        const auto shots = fly(0, 0, special);
        int backJumps = 0;
        for (std::size_t t = 1; t + 1 < shots.size(); ++t) {
            // A drop in flight index is a jump back toward the pitcher.
            if (shots[t].ballIndex < shots[t - 1].ballIndex) {
                ++backJumps;
                // The index after the last one shown is where the ball would have gone; it is at
                // or past 5700, so that step turned into the jump.
                EXPECT_GE(x(shots[t - 1].ballIndex + 1), 5700);  // the step that reached 5700 jumped
                EXPECT_LE(x(shots[t].ballIndex), 3000);
            }
        }
        // Each jump adds a pass: special 9 jumps twice and flies three passes.
        EXPECT_EQ(backJumps + 1, passes) << special;
    }
}

TEST_F(FlightTest, ReturnWarpTwoReappearsNearTheEndAndFliesToThePitcher) {
    const auto shots = fly(1, 0, 6);
    std::vector<float> xs;
    for (std::size_t t = 0; t + 1 < shots.size(); ++t)
        xs.push_back(x(shots[t].ballIndex));
    // The first x above 5700 marks where the ball reappears.
    const auto turn = std::find_if(xs.begin(), xs.end(), [](float v) { return v > 5700; });
    ASSERT_NE(turn, xs.end());
    EXPECT_GT(*turn, 9000);  // mirrored about 7550
    // std::greater makes this check that x never rises from the reappearance on.
    EXPECT_TRUE(std::is_sorted(turn, xs.end(), std::greater<float>()));
    EXPECT_LT(xs.back(), 1700);
}

TEST_F(FlightTest, BoomerangTurnsBefore8455) {
    const auto shots = fly(2, 0, 8);
    float highest = 0;
    for (std::size_t t = 0; t + 1 < shots.size(); ++t)
        highest = std::max(highest, x(shots[t].ballIndex));
    EXPECT_LT(highest, 8455);
    // size() - 2 is the last real position; the last shot is the end-finding tick.
    EXPECT_LT(x(shots[shots.size() - 2].ballIndex), 1700);
}

TEST_F(FlightTest, VanishTwoIsHiddenNearTheBatterUntilTheSwingReachesItsJudgingFrame) {
    // Unswung: hidden for 5700 ≤ x ≤ 8920.
    const auto unswung = fly(0, 0, 7);
    for (std::size_t t = 0; t + 1 < unswung.size(); ++t) {
        const TickShot& s = unswung[t];
        const float at = x(s.ballIndex);
        EXPECT_EQ(s.shown.empty(), at >= 5700 && at <= 8920) << at;
    }
    // Swung so that the judging frame comes at index 100 (x ≈ 7892): visible from that tick on.
    const auto shots = fly(0, 0, 7, 98);
    for (const auto& s : shots) {
        // One tick before the judging frame the ball is still hidden.
        if (s.ballIndex == 99) {
            EXPECT_TRUE(s.shown.empty());
        }
        if (s.ballIndex == 100) {
            EXPECT_EQ(s.shown, std::vector<int>{100});
        }
    }
}

TEST_F(FlightTest, TheSwingIsJudgedAtTheThirdTickAfterThePress) {
    // 60 km/h: index 109 is at x ≈ 8449, inside the home run window.
    const auto shots = fly(0, 0, 0, 107);
    // Pressed before tick 107, the swing is judged on the third tick, 107, 108, 109, and for a
    // plain ball the index equals the tick.
    EXPECT_EQ(state().swingIndex, 109);
    EXPECT_EQ(state().timingCode, 3);
    EXPECT_EQ(view().panels[2], "ホームラン！ +100点");
    EXPECT_EQ(view().comment, "やるじゃ～ん！");
    // Tick 107 shows the batter already in frame 2 of the swing.
    EXPECT_EQ(shots[107].batterFrame, 2);
    EXPECT_EQ(std::count(sound.effects.begin(), sound.effects.end(), SoundEffect::Swing), 1);
    EXPECT_EQ(std::count(sound.effects.begin(), sound.effects.end(), SoundEffect::Homerun), 1);
    EXPECT_EQ(std::count(sound.effects.begin(), sound.effects.end(), SoundEffect::Kansei), 1);
}

TEST_F(FlightTest, AHitFliesNineteenTrailDotsThenTheBallIsSettled) {
    train(0, 0, 0);
    pitch();
    std::set<int> dotsSeen;
    // Unlike fly, no tick cap guards this loop.
    for (int t = 0; state().tickPhase == TickPhase::Flying; ++t) {
        if (t == 107)
            tap();
        tick();
        for (int d = 0; d < kTrailDots; ++d) {
            if (view().dot[d])
                dotsSeen.insert(d);
        }
        // The trail shows at most one dot at a time.
        EXPECT_LE(std::count(view().dot.begin(), view().dot.end(), true), 1);
    }
    // Trail 3 (the home run): dots 61 … 79.
    std::set<int> expected;
    // 61 to 79 inclusive is the nineteen dots.
    for (int d = 61; d <= 79; ++d)
        expected.insert(d);
    EXPECT_EQ(dotsSeen, expected);
    EXPECT_EQ(state().ballInPlay, BallInPlay::None);
}

TEST_F(FlightTest, ASwingStartedAtTheEndIsShownButNeverJudged) {
    // A press before tick 125, the last position, would be judged two ticks past the end, so no
    // swing index is set.
    const auto shots = fly(0, 0, 0, 125);
    EXPECT_EQ(state().swingIndex, -1);
    EXPECT_EQ(view().panels[2], "空振り！");
    EXPECT_EQ(state().timingCode, 7);
    EXPECT_EQ(view().comment, "反応遅すぎ！");
    EXPECT_EQ(shots.back().batterFrame, 6);  // the swing played to its end
}

TEST_F(FlightTest, TheZoomBarFollowsTheBallNearTheBatter) {
    const auto shots = fly(0, 0, 0);
    (void)shots;
    EXPECT_TRUE(view().zoomPanelVisible);
    // The bar sits at the last position less 7500, capped at 1830.
    EXPECT_FLOAT_EQ(view().zoomBarX, std::min(1830.0f, x(125) - 7500));
}

}  // namespace
}  // namespace zephron::testing
