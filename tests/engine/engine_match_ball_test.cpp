// A ball of a LAN match played by the engine: the given pitch and steps are thrown, the swing
// index and points come back as values, the shared simulation gives the same points, and no game
// record is touched. While the match holds the input only this one ball gets through.
#include "engine_fixture.h"

#include "core/simulate.h"

namespace zephron::testing {
namespace {

using core::BallInPlay;

class MatchBallTest : public EngineTest {};

TEST_F(MatchBallTest, TheGivenPitchIsThrownAndItsSwingComesBackAsTheSimulationCountsIt) {
    struct Case {
        core::PitchRecord pitch;
        core::RandomSteps steps;
        bool chance;
        int swingAtShown;  // press this many ticks after the release; -1: no swing
    };
    const Case cases[] = {
        {{0, 0, 0}, {-1, -1, -1, -1}, false, 100},
        {{5, 2, 0}, {30, 60, 45, 90}, false, 60},  // random speed: the steps given are flown
        {{3, 2, 1}, {-1, -1, -1, -1}, true, -1},   // chance ball left alone: the penalty
        {{1, 0, 8}, {-1, -1, -1, -1}, true, 40},
    };
    engine.holdInput(core::InputHold::Match);
    for (const Case& c : cases) {
        const core::ReplayRecord before = engine.replay();
        const int ballsLeft = state().ballsLeft;
        tap();  // nothing waits: the match's hold keeps the ball start shut
        EXPECT_EQ(state().batterReady, 0);

        std::optional<std::pair<int, int>> reported;
        engine.SetMatchBall(c.pitch, c.steps, c.chance, [&](int index, int points) {
            reported = {{index, points}};
        });
        pitch();
        EXPECT_EQ(state().pitch, c.pitch);
        if (c.swingAtShown >= 0) {
            const auto released = clock.ticksRun();
            ASSERT_TRUE(clock.runUntil([&] { return clock.ticksRun() >= released + c.swingAtShown; }, 20000));
            tap();
        }
        ASSERT_TRUE(clock.runUntil([&] { return reported.has_value(); }, 60000));
        EXPECT_EQ(state().ballInPlay, BallInPlay::None);
        if (c.swingAtShown < 0) {
            EXPECT_EQ(reported->first, -1);
        } else {
            EXPECT_GT(reported->first, 0);
        }
        const core::SimulatedBall again = core::SimulateBall(
            c.pitch.speedType, c.pitch.stopCount, c.pitch.specialType, reported->first, c.steps, c.chance);
        EXPECT_EQ(reported->second, again.points) << c.pitch.speedType << "/" << c.swingAtShown;
        if (c.chance && c.swingAtShown < 0) {
            EXPECT_LT(reported->second, 0);
        }
        // No game was played: its record, its balls and the match's hold are as they were.
        EXPECT_EQ(engine.replay().swingMark, before.swingMark);
        EXPECT_EQ(engine.replay().speedCode, before.speedCode);
        EXPECT_EQ(state().ballsLeft, ballsLeft);
        EXPECT_FALSE(engine.matchBallWaiting());
        EXPECT_TRUE(engine.inputHeldFor(core::InputHold::Match));
    }
}

TEST_F(MatchBallTest, AnotherHoldStillKeepsTheMatchBallWaiting) {
    engine.holdInput(core::InputHold::Match);
    engine.holdInput(core::InputHold::Dialog);
    engine.SetMatchBall({0, 0, 0}, {-1, -1, -1, -1}, false, [](int, int) {});
    tap();
    EXPECT_EQ(state().batterReady, 0);
    engine.releaseInput(core::InputHold::Dialog);
    tap();
    EXPECT_EQ(state().batterReady, 1);
    engine.ClearMatchBall();
    EXPECT_FALSE(engine.matchBallWaiting());
}

}  // namespace
}  // namespace zephron::testing
