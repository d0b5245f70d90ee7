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
    int ball = 0;
    for (const Case& c : cases) {
        ++ball;
        const core::ReplayRecord before = engine.replay();
        const int ballsLeft = state().ballsLeft;
        tap();  // nothing waits: the match's hold keeps the ball start shut
        EXPECT_EQ(state().batterReady, 0);

        std::optional<std::pair<int, int>> reported;
        engine.SetMatchBall(ball, c.pitch, c.steps, c.chance, [&](int index, int points) {
            reported = {{index, points}};
        });
        EXPECT_EQ(view().panels[1], "対戦 " + std::to_string(ball) + "球目：ｽﾍﾟｰｽｷｰ or ﾘﾀｰﾝｷｰでｽﾀｰﾄ");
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
        // The ball list shows the match's ball in its own row, under the earlier ones (the
        // game has not started: its first ball would clear the list, a match ball does not).
        EXPECT_EQ(view().rows[ball - 1].points, std::to_string(reported->second));
        for (int earlier = 1; earlier < ball; ++earlier)
            EXPECT_FALSE(view().rows[earlier - 1].points.empty()) << earlier;
        EXPECT_FALSE(view().rows[ball - 1].pitchName.empty());
        // No game was played: its record, its balls and the match's hold are as they were.
        EXPECT_EQ(engine.replay().swingMark, before.swingMark);
        EXPECT_EQ(engine.replay().speedCode, before.speedCode);
        EXPECT_EQ(state().ballsLeft, ballsLeft);
        EXPECT_FALSE(engine.matchBallWaiting());
        EXPECT_TRUE(engine.inputHeldFor(core::InputHold::Match));
    }
}

TEST_F(MatchBallTest, TheBallListShowsTheMatchAndThenTheGameItInterrupted) {
    // A game's first ball, then a match between its balls.
    pitch();
    ASSERT_TRUE(clock.runUntil([&] { return state().ballsLeft == 9; }, 60000));
    settle();
    const auto gameRows = view().rows;
    ASSERT_FALSE(gameRows[0].points.empty());

    engine.holdInput(core::InputHold::Match);
    EXPECT_EQ(view().rows[0].points, gameRows[0].points);  // agreed, no ball yet: the game's list
    std::optional<int> points;
    engine.SetMatchBall(2, {0, 0, 0}, {-1, -1, -1, -1}, false, [&](int, int p) { points = p; });
    EXPECT_TRUE(view().rows[0].points.empty());  // the match's list, its first ball is ball 2
    pitch();
    ASSERT_TRUE(clock.runUntil([&] { return points.has_value(); }, 60000));
    EXPECT_EQ(view().rows[1].points, std::to_string(*points));
    EXPECT_EQ(state().ballsLeft, 9);

    // The match over: the game's list comes back and the game goes on with its second ball.
    engine.releaseInput(core::InputHold::Match);
    for (std::size_t i = 0; i < gameRows.size(); ++i) {
        EXPECT_EQ(view().rows[i].points, gameRows[i].points) << i;
        EXPECT_EQ(view().rows[i].pitchName, gameRows[i].pitchName) << i;
    }
    pitch();
    ASSERT_TRUE(clock.runUntil([&] { return state().ballsLeft == 8; }, 60000));
    EXPECT_FALSE(view().rows[1].points.empty());
}

TEST_F(MatchBallTest, AChanceBallOfTheMatchLeavesTheGamesChanceAndScoreLineAsTheyWere) {
    struct Case {
        std::int16_t gameBallsLeft;  // 1: the game waits for its own chance ball
        bool matchChance;
    };
    for (const Case c : {Case{1, false}, Case{5, true}, Case{1, true}}) {
        state().ballsLeft = c.gameBallsLeft;
        state().chanceBall = c.gameBallsLeft == 1 ? 1 : 0;
        const std::string scoreLine = view().tokuten;
        engine.holdInput(core::InputHold::Match);
        bool over = false;
        engine.SetMatchBall(10, {0, 0, 0}, {-1, -1, -1, -1}, c.matchChance, [&](int, int) { over = true; });
        tap();
        if (c.matchChance) {
            EXPECT_EQ(view().tokuten, "チャンスボール！");
        }
        tap();
        ASSERT_TRUE(clock.runUntil([&] { return over; }, 60000));
        EXPECT_EQ(state().chanceBall, c.gameBallsLeft == 1 ? 1 : 0) << c.gameBallsLeft << c.matchChance;
        EXPECT_EQ(view().tokuten, scoreLine);
        engine.releaseInput(core::InputHold::Match);
        EXPECT_EQ(view().tokuten, scoreLine);
    }
}

TEST_F(MatchBallTest, AMatchThatEndsDropsItsBallAndGivesTheGameItsLinesBack) {
    pitch();
    ASSERT_TRUE(clock.runUntil([&] { return state().ballsLeft == 9; }, 60000));
    settle();
    const auto gameRows = view().rows;
    int calls = 0;
    const auto counted = [&](int, int) { ++calls; };

    // Ended while its ball waits: the ball goes, the next ball is the game's own.
    engine.holdInput(core::InputHold::Match);
    engine.SetMatchBall(4, {7, 0, 9}, {-1, -1, -1, -1}, false, counted);
    engine.releaseInput(core::InputHold::Match);
    EXPECT_FALSE(engine.matchBallWaiting());
    EXPECT_EQ(view().rows[0].points, gameRows[0].points);
    pitch();
    ASSERT_TRUE(clock.runUntil([&] { return state().ballsLeft == 8; }, 60000));
    settle();
    EXPECT_EQ(calls, 0);

    // Ended while its ball flies: it lands as a match ball that nobody hears of, outside the game.
    const auto rowsBefore = view().rows;
    engine.holdInput(core::InputHold::Match);
    engine.SetMatchBall(4, {0, 0, 0}, {-1, -1, -1, -1}, false, counted);
    pitch();
    engine.releaseInput(core::InputHold::Match);
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(state().ballsLeft, 8);
    EXPECT_FALSE(engine.matchBallWaiting());
    for (std::size_t i = 0; i < rowsBefore.size(); ++i)
        EXPECT_EQ(view().rows[i].points, rowsBefore[i].points) << i;
}

TEST_F(MatchBallTest, AnotherHoldStillKeepsTheMatchBallWaiting) {
    engine.holdInput(core::InputHold::Match);
    engine.holdInput(core::InputHold::Dialog);
    engine.SetMatchBall(1, {0, 0, 0}, {-1, -1, -1, -1}, false, [](int, int) {});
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
