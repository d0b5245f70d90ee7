/*
 * Checks how a ball's points are judged, counted up, shown and recorded, mostly at level 1 with
 * the random source set to zero so that every ball is the plain 60 km/h ball. playBall presses two
 * ticks before the wanted index, since a press is judged two indexes later, and waits until the
 * ball has settled. The tests go from one hit through the chance ball, training balls, the
 * level-six unlock and replays, to replays of flights that jump or stall, whose points are checked
 * against SimulateBall.
 */
#include "core/replay_record.h"
#include "core/simulate.h"
#include "engine_fixture.h"

using namespace zephron::core;

namespace zephron::testing {
namespace {

// Level 1 with plain 60 km/h balls: index m is at x = 1700 + m × 61.916664.
class PlainGameTest : public EngineTest {
  protected:
    // The zero source is put in before the base setup, so the engine is built with it in place.
    void SetUp() override {
        random.source = &zero;
        EngineTest::SetUp();
    }
    // Plays one ball, swinging so that it is judged at index `mark` (-1: no swing).
    void playBall(int mark) {
        pitch();
        for (int t = 0; state().tickPhase == TickPhase::Flying; ++t) {
            // Pressing at tick t judges the swing at index t + 2: a press at 102 is judged at 104.
            // With -1 the tick count never matches, so nothing is swung.
            if (t == mark - 2)
                tap();
            tick();
        }
        settle();
    }
    // Counts the ticks the count-up takes; when the limit runs out it just returns the ticks
    // counted so far.
    int countTicks() {
        int ticks = 0;
        const auto before = clock.ticksRun();
        clock.runUntil([&] { return state().tickPhase != TickPhase::CountingUp; }, 10000);
        ticks = static_cast<int>(clock.ticksRun() - before);
        return ticks;
    }
};

TEST_F(PlainGameTest, PointsCountUpSixPerTickOnTheFastPeriod) {
    pitch();
    for (int t = 0; state().tickPhase == TickPhase::Flying; ++t) {
        if (t == 102)
            tap();  // judged at index 104, x ≈ 8139: 47 points
        tick();
    }
    ASSERT_EQ(state().tickPhase, TickPhase::CountingUp);
    EXPECT_EQ(state().ballPoints, 47);
    EXPECT_EQ(clock.tickPeriod(), 5);
    // 47 points at six per tick need eight ticks: seven give only 42.
    EXPECT_EQ(countTicks(), 8);
    EXPECT_EQ(state().score, 47);
    EXPECT_EQ(view().panels[5], "点数:  47点");
    EXPECT_EQ(view().tokuten, "残り9球  点数:  47点");
    EXPECT_EQ(view().panels[4], "残り: 9球");
    EXPECT_EQ(view().rows[0].points, "47");
    EXPECT_EQ(view().rows[0].pointsBack, Swatch::Green);
    EXPECT_EQ(view().rows[0].pitchName, "ただの棒球");
    EXPECT_EQ(engine.replay().swingMark[1], 104);
    EXPECT_EQ(engine.replay().speedCode[1], '0');
    EXPECT_EQ(hooks.gameStarts, 1);
    EXPECT_FALSE(view().menus.resultRec);
}

TEST_F(PlainGameTest, TheChanceBallDoublesAndPunishes) {
    // Nine balls left alone score 0 here, as the final 80 shows, and make the tenth the chance
    // ball.
    for (int ball = 1; ball <= 9; ++ball)
        playBall(-1);
    EXPECT_EQ(state().chanceBall, 1);
    // The first press only announces the chance ball; the text blinks off after 300 ms and back on
    // after 600, and the second press throws.
    tap();
    EXPECT_EQ(view().tokuten, "チャンスボール！");
    EXPECT_TRUE(view().tokutenRed);
    clock.advance(300);
    EXPECT_EQ(view().tokuten, "");  // blinking
    clock.advance(300);
    EXPECT_EQ(view().tokuten, "チャンスボール！");
    tap();
    EXPECT_EQ(view().ballFill, colour::kRed);
    ASSERT_TRUE(clock.runUntil([&] { return state().tickPhase == TickPhase::Flying; }));
    for (int t = 0; state().tickPhase == TickPhase::Flying; ++t) {
        if (t == 101)
            tap();  // judged at index 103, x ≈ 8077: 40 points doubled
        tick();
    }
    EXPECT_EQ(state().ballPoints, 80);
    EXPECT_EQ(view().panels[2], "ヒット！ +80点");
    EXPECT_EQ(view().rows[9].pointsBack, Swatch::Green);  // 80 halved is 40: a hit
    settle();
    EXPECT_EQ(view().tokuten, "得点は80点でした");
    ASSERT_TRUE(clock.runUntil([&] { return state().ballsLeft == 10; }, 2000));
    EXPECT_EQ(engine.replay().finalScore, 80);
    EXPECT_TRUE(ValidateReplay(engine.replay()));
    EXPECT_EQ(engine.replay().gameDate, 46369);
    // The stamp is the final score times 1000 plus the game date: 80 × 1000 + 46369 = 126369.
    EXPECT_EQ(engine.replay().authorStamp, 80 * 1000.0 + 46369);
    EXPECT_TRUE(view().menus.replaySave);
    EXPECT_EQ(hooks.rankings, 1);
    EXPECT_EQ(hooks.personalRecords, 1);
}

TEST_F(PlainGameTest, AChanceBallLeftAloneOrMissedCostsPoints) {
    // Ten balls left alone end at -50: the nine plain ones score 0 and only the chance ball is
    // punished.
    for (int ball = 1; ball <= 10; ++ball)
        playBall(-1);
    ASSERT_TRUE(clock.runUntil([&] { return state().ballsLeft == 10; }, 2000));
    EXPECT_EQ(engine.replay().finalScore, -50);
    EXPECT_EQ(view().tokuten, "得点は-50点でした");

    for (int ball = 1; ball <= 9; ++ball)
        playBall(-1);
    pitch();
    for (int t = 0; state().tickPhase == TickPhase::Flying; ++t) {
        if (t == 95)
            tap();  // judged at index 97: x ≈ 7706, just short of the zone
        tick();
    }
    EXPECT_EQ(state().ballPoints, -34);
    EXPECT_EQ(view().panels[2], "空振り！ -34点");
    EXPECT_EQ(view().rows[9].pointsBack, Swatch::Magenta);
    settle();
}

TEST_F(PlainGameTest, TrainingBallsChangeNeitherTheCountNorTheScore) {
    train(0, 0, 0, true);
    pitch();
    for (int t = 0; state().tickPhase == TickPhase::Flying; ++t) {
        // The press at 107 is judged at 109, worth 200 on this training ball, yet neither the
        // count nor the score moves and the ball ends at once.
        if (t == 107)
            tap();
        tick();
    }
    EXPECT_EQ(state().ballPoints, 200);
    EXPECT_EQ(state().ballsLeft, 10);
    EXPECT_EQ(state().score, 0);
    EXPECT_EQ(state().tickPhase, TickPhase::Idle);
    EXPECT_EQ(state().ballInPlay, BallInPlay::None);
}

TEST_F(PlainGameTest, AHomeRunGameUnlocksLevelSixOnce) {
    // Index 109 scores 100 on a plain ball and 200 on the doubled chance ball: 9 × 100 + 200 =
    // 1100.
    for (int ball = 1; ball <= 10; ++ball)
        playBall(109);
    ASSERT_TRUE(clock.runUntil([&] { return state().ballsLeft == 10; }, 2000));
    EXPECT_EQ(engine.replay().finalScore, 1100);
    ASSERT_EQ(hooks.unlockedRecords, std::vector<int>{5});
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().title, "おめでとうございます！");
    EXPECT_EQ(prompter.shown.back().text, "レベル６が使用できるようになりました");
    EXPECT_TRUE(view().menus.levelEnabled[6]);

    // A second such game adds no second unlock.
    for (int ball = 1; ball <= 10; ++ball)
        playBall(109);
    EXPECT_EQ(hooks.unlockedRecords, std::vector<int>{5});
}

TEST_F(PlainGameTest, AReplayedGameUnlocksNothing) {
    ReplayRecord& r = core::EngineTestAccess::replay(engine);
    // Replay mode is set by hand and each ball is thrown directly with its recorded mark,
    // bypassing the start key.
    state().gameMode = ModeReplay;
    for (int ball = 1; ball <= 10; ++ball) {
        r.swingMark[ball] = 109;
        state().ballInPlay = BallInPlay::Pitching;
        state().swung = 0;  // as the play buttons of the replay windows do
        engine.PitchBall({0, 0, 0}, RandomSteps{-1, -1, -1, -1});
        settle();
    }
    ASSERT_TRUE(clock.runUntil(
        [&] { return state().ballInPlay == BallInPlay::None && state().ballsLeft == 10; }, 2000));
    // The same 1100 as the played game, but nothing is unlocked from a replay.
    EXPECT_EQ(r.finalScore, 1100);
    EXPECT_TRUE(hooks.unlockedRecords.empty());
    EXPECT_FALSE(state().unlockedLevels[6]);
}

TEST_F(PlainGameTest, OneBallReplayOfTheTenthBallAfterAFinishedGame) {
    // Nine balls at 47 make 423, and the chance ball at 109 adds 200, for a final 623.
    for (int ball = 1; ball <= 9; ++ball)
        playBall(104);  // 47 each
    playBall(109);      // 200
    ASSERT_TRUE(clock.runUntil([&] { return state().ballsLeft == 10; }, 2000));
    ASSERT_TRUE(view().menus.oneReplay);

    // F3 starts the one-ball replay at the slow tick period of 42, against 5 in play.
    engine.keyDown(Key::F3);  // slow
    EXPECT_EQ(state().gameMode, ModeOneBallReplay);
    EXPECT_EQ(state().ballsLeft, 1);
    EXPECT_EQ(view().panels[5], "点数: 423点");     // the first nine balls
    EXPECT_EQ(view().tokuten, "チャンスボール！");  // the replayed tenth ball is the chance ball again
    ASSERT_TRUE(clock.runUntil([&] { return state().tickPhase == TickPhase::Flying; }, 5000));
    EXPECT_EQ(state().tickPeriod, 42);
    ASSERT_TRUE(clock.runUntil([&] { return state().tickPhase == TickPhase::CountingUp; }, 60000));
    EXPECT_EQ(state().swingIndex, 109);
    EXPECT_EQ(state().ballPoints, 200);
    settle();
    ASSERT_TRUE(clock.runUntil([&] { return state().ballInPlay == BallInPlay::None; }, 2000));
    EXPECT_EQ(state().gameMode, ModeIndividual);
    // Replaying the tenth ball leaves the game's final score at 623.
    EXPECT_EQ(engine.replay().finalScore, 623);
    // Whatever the ranking said, the next press starts a fresh game, never an eleventh ball.
    tap();
    EXPECT_EQ(state().ballsLeft, 10);
    EXPECT_EQ(state().batterReady, 1);
}

// Replays of balls whose flight jumps or stalls: the recorded swing is judged at its index.
TEST_F(PlainGameTest, ReplayedSwingsLandOnTheirIndexDespiteJumpsAndStalls) {
    const struct {
        PitchRecord pitch;
        const char* what;
    } pitches[] = {{{0, 0, 4}, "ワープ"},
                   {{0, 1, 5}, "戻るワープ"},
                   {{0, 1, 9}, "２回戻るワープ"},
                   {{0, 0, 3}, "分身２"}};
    for (const auto& p : pitches) {
        // The flight is built with a zero random source and no given steps, so it is the same
        // flight that PitchBall flies below.
        Trajectory t;
        ZeroRandom none;
        BuildPitchTrajectory(p.pitch, std::nullopt, none, t);
        int warpTarget = 0;
        // warpTarget is the first index at or beyond 4450; the cursor only takes it for special
        // type 4.
        while (t[warpTarget] < 4450)
            ++warpTarget;
        // The indexes the flight visits, tick by tick; marks right after each jump or stall,
        // where an "index + 2" test would miss the swing, and some plain ones.
        std::vector<int> visited;
        FlightCursor cursor;
        // Steps a cursor as the engine does, collecting the index shown on each tick.
        while (!FlightOver(t, cursor.ballIndex)) {
            cursor.advance(t, p.pitch.specialType, p.pitch.specialType == 4 ? warpTarget : 0);
            if (p.pitch.specialType == 3)
                cursor.stepClonePhase(t);
            cursor.noteShown(t, p.pitch.specialType);
            visited.push_back(cursor.ballIndex);
        }
        std::vector<int> marks;
        for (std::size_t k = 3; k < visited.size(); ++k) {
            // On a steady flight the index grows by two every tick, so any other step marks a jump
            // or a stall; up to twelve of these are kept, plus the plain indexes at step 60 and 20
            // steps before the end.
            const bool broken = visited[k] != visited[k - 2] + 2;
            if ((broken && marks.size() < 12) || k == 60 || k == visited.size() - 20)
                marks.push_back(visited[k]);
        }
        ASSERT_GT(marks.size(), 3u);
        for (int mark : marks) {
            SCOPED_TRACE(std::string(p.what) + " mark " + std::to_string(mark));
            // Each mark is replayed as the last ball of a game, as a chance ball, with its mark
            // stored in swingMark[10].
            state().gameMode = ModeReplay;
            state().ballsLeft = 1;
            state().chanceBall = 1;
            core::EngineTestAccess::replay(engine).swingMark[10] = static_cast<std::int16_t>(mark);
            state().ballInPlay = BallInPlay::Pitching;
            state().swung = 0;
            engine.PitchBall(p.pitch, RandomSteps{-1, -1, -1, -1});
            ASSERT_TRUE(clock.runUntil(
                [&] { return state().tickPhase != TickPhase::Flying && state().windingUp == 0; }, 60000));
            EXPECT_EQ(state().swingIndex, mark);
            // The chance flag is true because the ball is thrown as the chance ball, and speed
            // type 0 matches every pitch in the list.
            EXPECT_EQ(state().ballPoints,
                      zephron::core::SimulateBall(0, p.pitch.stopCount, p.pitch.specialType, mark,
                                                  RandomSteps{-1, -1, -1, -1}, true)
                          .points);
            ASSERT_TRUE(clock.runUntilIdle(5000));
            engine.SelectLevel(1);
        }
    }
}

TEST_F(EngineTest, ASeriousBallIsNamedInRed) {
    // Speed type 11 gives a pitch whose name is shown in red.
    train(11, 0, 0);
    pitch();
    settle();
    EXPECT_EQ(view().rows[0].pitchName, "ハイスピード魔球");
    EXPECT_TRUE(view().rows[0].pitchNameRed);
}

TEST_F(EngineTest, ABoomerangHitOnItsWayBackCountsAsReversed) {
    train(0, 0, 8);
    pitch();
    const int turn = state().turnIndex;
    // Judged five ticks after the turn: late on the way back.
    for (int t = 0; state().tickPhase == TickPhase::Flying; ++t) {
        // A press three ticks after the turn is judged at the turn plus five, so the swing lands
        // on the way back.
        if (t == turn + 3)
            tap();
        tick();
    }
    EXPECT_GE(state().swingIndex, turn);
    // A timing code of 100 or more marks the hit as reversed.
    EXPECT_GE(state().timingCode, 100);
}

}  // namespace
}  // namespace zephron::testing
