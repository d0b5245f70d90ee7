#include "engine_fixture.h"

using namespace zephron::core;

namespace zephron::testing {
namespace {

TEST_F(EngineTest, FirstPressReadiesSecondPitchesThirdSwings) {
    tap();
    EXPECT_EQ(view().panels[1], "いくぜっ！");
    EXPECT_EQ(state().batterReady, 1);
    EXPECT_EQ(state().ballInPlay, BallInPlay::None);
    EXPECT_TRUE(clock.idle());

    tap();
    EXPECT_EQ(state().ballInPlay, BallInPlay::Pitching);
    EXPECT_EQ(state().windingUp, 1);
    // The windup takes eight frames of 100 ms before the ball leaves the hand.
    clock.advance(799);
    EXPECT_EQ(state().tickPhase, TickPhase::Idle);
    EXPECT_EQ(view().pitcherFrame, 7);
    clock.advance(1);
    EXPECT_EQ(state().tickPhase, TickPhase::Flying);
    EXPECT_EQ(view().panels[1], "うおりゃー！");

    tap();
    EXPECT_EQ(state().swung, 1);
    tap();  // a further press changes nothing
    EXPECT_EQ(state().swung, 1);
}

TEST_F(EngineTest, PressesAreIgnoredDuringTheWindupTheCountUpAndWhileHeld) {
    tap();
    tap();
    clock.advance(300);
    tap();  // windup
    EXPECT_EQ(state().swung, 0);
    ASSERT_TRUE(clock.runUntil([&] { return state().tickPhase == TickPhase::Flying; }));

    engine.keyDown(Key::Space);  // held down: the swing
    EXPECT_EQ(state().swung, 1);
    ASSERT_TRUE(clock.runUntil([&] { return state().tickPhase == TickPhase::CountingUp; }, 60000));
    engine.keyUp(Key::Space);
    const int ballsLeft = state().ballsLeft;
    tap();  // count-up running
    EXPECT_EQ(state().batterReady, 0);
    settle();
    engine.keyDown(Key::Space);
    EXPECT_EQ(state().batterReady, 1);
    engine.keyDown(Key::Space);  // repeat while held: nothing
    EXPECT_EQ(state().ballInPlay, BallInPlay::None);
    EXPECT_EQ(state().ballsLeft, ballsLeft);
}

TEST_F(EngineTest, MouseSwingReleasesAtOnce) {
    pitch();
    engine.mouseDown(MouseButton::Left);
    EXPECT_EQ(state().swung, 1);
    EXPECT_EQ(state().inputHeld, 0);
}

TEST(ScorePanelText, PadsTheScoreToFourPlaces) {
    const struct {
        int score;
        const char* panel;
    } cases[] = {{0, "点数:   0点"},   {9, "点数:   9点"},   {10, "点数:  10点"},   {45, "点数:  45点"},
                 {100, "点数: 100点"}, {999, "点数: 999点"}, {1000, "点数:1000点"}, {-30, "点数:   -30点"}};
    for (const auto& c : cases)
        EXPECT_EQ(ScorePanelText(c.score), c.panel) << c.score;
}

TEST_F(EngineTest, TheRestartRuleEndsAHopelessGame) {
    RestartThresholds t{};
    t[1] = 150;  // after the first ball the score must be able to reach 150 by then: impossible
    hooks.restart = t;
    pitch();
    settle();
    EXPECT_EQ(state().gameOver, 1);
    EXPECT_EQ(state().inputEnabled, 0);
    EXPECT_EQ(view().tokuten.rfind("得点は", 0), 0u);
    // FinishGame follows half a second later and a new game starts.
    ASSERT_TRUE(clock.runUntil([&] { return state().ballsLeft == 10; }, 2000));
    EXPECT_EQ(state().inputEnabled, 1);
    EXPECT_EQ(hooks.rankings, 1);  // the ranking step runs; it skips games with balls left itself
    // Its unthrown balls could not be played back, so its replay is not offered for saving.
    EXPECT_FALSE(state().allowed.saveReplay);
}

TEST_F(EngineTest, PlusKeySwitchesTheRestartRuleOffUntilTheNextGame) {
    RestartThresholds t{};
    t[1] = 150;
    hooks.restart = t;
    engine.characterKey('+');
    EXPECT_TRUE(view().restartVisible);
    pitch();
    settle();
    EXPECT_EQ(state().gameOver, 0);
    engine.characterKey('+');
    EXPECT_FALSE(view().restartVisible);
    engine.characterKey('+');
    engine.SelectLevel(1);
    EXPECT_EQ(state().restartOff, 0);
    EXPECT_FALSE(view().restartVisible);
}

TEST_F(EngineTest, LevelKeysFollowTheMenuAndTheFlight) {
    engine.characterKey('7');  // level 7 not playable
    EXPECT_EQ(state().level, 1);
    engine.characterKey('3');
    EXPECT_EQ(state().level, 3);
    pitch();
    engine.characterKey('2');  // not during a flight in individual play
    EXPECT_EQ(state().level, 3);
    settle();

    std::array<bool, 11> all;
    all.fill(true);
    engine.setUnlockedLevels(all);
    engine.characterKey('0');
    EXPECT_EQ(state().level, 10);
    EXPECT_TRUE(view().menus.levelChecked[10]);
    EXPECT_EQ(view().panels[3], "レベル:10");
}

// "1" while a training ball flies, or a level chosen while any ball is on its way: the ball
// leaves the field and the new game starts clean, its first ball readied and recorded anew.
TEST_F(EngineTest, ANewGameChosenWhileABallIsOnItsWayStartsClean) {
    struct Case {
        const char* name;
        bool training;
        bool inWindup;
    };
    for (const Case c : {Case{"training ball in flight, key 1", true, false},
                         Case{"training ball winding up, menu", true, true},
                         Case{"individual ball in flight, menu", false, false}}) {
        SCOPED_TRACE(c.name);
        engine.SelectLevel(3);
        if (c.training) {
            train(6, 0, 0);  // a fork ball of the training's own choice
            state().level = 7;
        }
        tap();
        tap();
        if (!c.inWindup) {
            ASSERT_TRUE(clock.runUntil([&] { return state().tickPhase == TickPhase::Flying; }, 5000));
        }
        if (c.training && !c.inWindup) {
            engine.characterKey('1');
        } else {
            engine.SelectLevel(1);
        }

        EXPECT_EQ(state().gameMode, core::ModeIndividual);
        EXPECT_EQ(state().level, 1);
        EXPECT_EQ(state().ballInPlay, BallInPlay::None);
        EXPECT_EQ(state().windingUp, 0);
        EXPECT_EQ(visibleBalls(), 0);
        clock.advance(5000);
        EXPECT_EQ(state().ballsLeft, 10) << "the old ball is not counted";
        EXPECT_EQ(state().tickPhase, TickPhase::Idle);
        EXPECT_EQ(state().batterReady, 0) << "the next press readies the first ball";

        tap();
        EXPECT_EQ(view().panels[1], "いくぜっ！");
        EXPECT_EQ(engine.replay().levelCode, '1');
        EXPECT_EQ(engine.replay().startScore, 0);
        tap();
        settle();
        EXPECT_EQ(state().ballsLeft, 9);
        EXPECT_EQ(engine.replay().levelCode, '1');
        EXPECT_NE(engine.replay().speedCode[1], 'X') << "ball 1 is the ball thrown in this game";
    }
}

TEST_F(EngineTest, SliderSetsBothTickPeriods) {
    const struct {
        int value, period, fast;
    } cases[] = {{14, 14, 5}, {1, 1, 0}, {30, 30, 10}, {31, 31, 10}, {32, 32, 11}, {100, 100, 33}};
    for (const auto& c : cases) {
        engine.setSlider(c.value);
        EXPECT_EQ(state().tickPeriod, c.period);
        EXPECT_EQ(state().fastTickPeriod, c.fast) << c.value;
    }
}

TEST_F(EngineTest, ATimerThatCannotStartSaysSo) {
    clock.failNextStart();
    engine.LoadWindow();
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, "失敗しましたぁ。(ToT)");
}

}  // namespace
}  // namespace zephron::testing
