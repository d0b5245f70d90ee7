// The engine's plug-in points: the end-of-game steps run in the program's order whatever the
// order they came in, each sees what the earlier ones decided, and their decisions become the
// engine's commands; listeners hear values and their commands wait for the end of the step; a
// league can take over the next game and start it from a handicap; and a hold keeps the ball and
// the menus back until every reason for it is released.
#include <string>
#include <vector>

#include "core/end_of_game.h"
#include "engine_fixture.h"
#include "kit/end_of_game_stage.h"
#include "sim/game_bot.h"

using namespace zephron::core;
using zephron::kit::AddEndOfGameStep;
using zephron::kit::EndOfGameStage;

namespace zephron::testing {
namespace {

// An end-of-game step that logs its turn, what it saw, and answers as it is told to.
class Step final : public EndOfGameStep {
  public:
    Step(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    StepDecision finished(const GameFinished& game) override {
        log_.push_back(name_);
        seen = game;
        return answer;
    }
    StepDecision answer;
    std::optional<GameFinished> seen;

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

// The batter of a league turn, starting from its handicap.
class LeagueBatter final : public PlayerSource {
  public:
    Batter currentBatter() override { return {"花子", 120, 3}; }
    std::optional<int> startScore() override { return 120; }
};

class PluginsTest : public EngineTest {
  protected:
    bool playGame() {
        sim::GameBot bot(engine, clock, 5);
        return bot.playGame();
    }
    std::vector<std::string> log;
    EndOfGamePipeline pipeline{engine};
};

TEST_F(PluginsTest, EndOfGameStepsRunRankingFirstThenRecordsThenTheLeague) {
    Step league("league", log), records("records", log), ranking("ranking", log);
    // Added in the wrong order on purpose.
    AddEndOfGameStep(pipeline, EndOfGameStage::League, league);
    AddEndOfGameStep(pipeline, EndOfGameStage::Records, records);
    AddEndOfGameStep(pipeline, EndOfGameStage::Ranking, ranking);
    engine.setEndOfGame(&pipeline);
    ASSERT_TRUE(playGame());
    EXPECT_EQ(log, (std::vector<std::string>{"ranking", "records", "league"}));
}

TEST_F(PluginsTest, ALeagueTurnStartsFromTheHandicapAndTheLeagueRunsTheNextGame) {
    Step league("league", log);
    league.answer.takesOverNextGame = true;
    LeagueBatter batter;
    engine.setPlayerSource(&batter);
    AddEndOfGameStep(pipeline, EndOfGameStage::League, league);
    engine.setEndOfGame(&pipeline);
    engine.EnterSeriesTurn(2);
    EXPECT_EQ(state().gameMode, ModeSeries);
    EXPECT_NE(engine.view().title.find("＜ペナントモード＞"), std::string::npos);

    sim::GameBot bot(engine, clock, 9);
    ASSERT_TRUE(bot.playBall());  // the first ball of the game takes the start score
    EXPECT_TRUE(engine.scoreHandicapApplied());
    EXPECT_EQ(engine.handicapStart(), 120);
    EXPECT_EQ(engine.replay().startScore, 120);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].text, "ハンデが120点つきます");

    for (int ball = 2; ball <= 10; ++ball)
        ASSERT_TRUE(bot.playBall());
    ASSERT_TRUE(clock.runUntil([&] { return log.size() == 1; }, 10000));
    // The league takes over: no new game was reset behind its back.
    EXPECT_EQ(state().ballsLeft, 0);
    EXPECT_EQ(engine.replay().finalScore, state().score);
}

// The end of a game for each mix of what the steps decide: whether the ranking ranked the game,
// whether results are recorded, and whether the game was a league turn the league runs on from.
TEST_F(PluginsTest, TheEndOfAGameTurnsEachStepsDecisionIntoTheEnginesCommands) {
    struct Case {
        bool ranked;
        bool recording;
        bool leagueTurn;
    };
    for (const Case c : {Case{true, true, true}, Case{true, true, false}, Case{true, false, true},
                         Case{true, false, false}, Case{false, true, true}, Case{false, true, false},
                         Case{false, false, true}, Case{false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "ranked " << c.ranked << ", recording " << c.recording
                                          << ", league turn " << c.leagueTurn);
        VirtualClock gameClock;
        RecordingPrompter gamePrompter;
        SeededRandom gameRandom{7};
        GameEngine game{{gameClock, gameClock, sound, gamePrompter, gameRandom}};
        game.setSettingsKeeper(&hooks);
        game.LoadWindow();
        game.SelectLevel(1);
        game.setRecordResults(c.recording);

        std::vector<std::string> order;
        Step ranking("ranking", order), records("records", order), league("league", order);
        if (c.ranked) {
            RankingEntry named;
            named.entryName = "太郎";
            named.recordDate = "2026/12/13";
            ranking.answer.rankedEntry = named;
        }
        if (c.leagueTurn) {
            league.answer.takesOverNextGame = true;
            league.answer.nextGame = NextGame{4, InputHold::Series};
            game.holdInput(InputHold::Series);  // the league holds the ball between turns
            game.EnterSeriesTurn(2);
            game.releaseInput(InputHold::Series);
        }
        EndOfGamePipeline steps{game};
        AddEndOfGameStep(steps, EndOfGameStage::League, league);
        AddEndOfGameStep(steps, EndOfGameStage::Ranking, ranking);
        AddEndOfGameStep(steps, EndOfGameStage::Records, records);
        game.setEndOfGame(&steps);
        TestHooks heard;
        game.addListener(heard);

        sim::GameBot bot(game, gameClock, 3);
        for (int ball = 1; ball <= 10; ++ball)
            ASSERT_TRUE(bot.playBall());
        ASSERT_TRUE(gameClock.runUntil([&] { return order.size() == 3; }, 10000));

        EXPECT_EQ(order, (std::vector<std::string>{"ranking", "records", "league"}));
        ASSERT_TRUE(records.seen && league.seen);
        const std::string name = c.ranked ? "太郎" : "";
        // A later step sees the entry as the ranking named it, and the engine keeps it.
        EXPECT_EQ(records.seen->entry.entryName, name);
        EXPECT_EQ(league.seen->entry.entryName, name);
        EXPECT_EQ(game.rankingEntry().entryName, name);
        EXPECT_EQ(records.seen->recording, c.recording);
        EXPECT_EQ(records.seen->mode, c.leagueTurn ? ModeSeries : ModeIndividual);
        EXPECT_EQ(records.seen->score, game.replay().finalScore);
        EXPECT_EQ(records.seen->date, 46369);
        // Listeners hear the game after the steps, with what they decided.
        EXPECT_EQ(heard.rankings, 1);
        EXPECT_EQ(heard.personalRecords, c.recording ? 1 : 0);
        if (c.leagueTurn) {
            EXPECT_EQ(game.state().gameMode, ModeSeries);
            EXPECT_EQ(game.state().level, 4) << "the league's next turn";
            EXPECT_FALSE(game.inputHeldFor(InputHold::Series));
        } else {
            EXPECT_EQ(game.state().gameMode, ModeIndividual);
            EXPECT_EQ(game.state().level, 1);
        }
        EXPECT_EQ(game.state().ballsLeft, 10) << "a new game is ready either way";
    }
}

// What a listener asks for while it is told waits until the engine's step is over, and then
// runs in the order it was asked: a listener told after it still sees the game as it was.
TEST_F(PluginsTest, CommandsGivenWhileListenersAreToldRunAfterwardsInOrder) {
    class Asking final : public GameListener {
      public:
        explicit Asking(GameEngine& engine) : engine_(engine) {}
        void ballSettled(const BallSettled&) override {
            if (asked)
                return;
            asked = true;
            engine_.holdInput(InputHold::Dialog);
            engine_.SelectLevel(4);
            engine_.releaseInput(InputHold::Dialog);
            engine_.SelectLevel(2);
        }
        bool asked = false;

      private:
        GameEngine& engine_;
    };
    class Looking final : public GameListener {
      public:
        explicit Looking(GameEngine& engine) : engine_(engine) {}
        void ballSettled(const BallSettled& ball) override {
            if (seenLevel)
                return;
            seenLevel = engine_.state().level;
            seenHeld = engine_.inputHeldFor(InputHold::Dialog);
            settledScore = ball.score;
            engineScore = engine_.state().score;
        }
        std::optional<int> seenLevel;
        bool seenHeld = true;
        int settledScore = -1;
        int engineScore = -2;

      private:
        GameEngine& engine_;
    };
    Asking asking(engine);
    Looking looking(engine);
    engine.addListener(asking);
    engine.addListener(looking);

    sim::GameBot bot(engine, clock, 5);
    ASSERT_TRUE(bot.playBall());
    ASSERT_TRUE(asking.asked);
    EXPECT_EQ(looking.seenLevel, 1) << "nothing ran while the listeners were told";
    EXPECT_FALSE(looking.seenHeld);
    EXPECT_EQ(looking.settledScore, looking.engineScore) << "the value is the game as it stood";
    // Run in the order given: the last level chosen stands and the hold was released after it
    // was taken.
    EXPECT_EQ(state().level, 2);
    EXPECT_EQ(state().menuLevel, 2);
    EXPECT_FALSE(engine.inputHeldFor(InputHold::Dialog));
    EXPECT_EQ(state().ballsLeft, 10);
    tap();
    EXPECT_EQ(state().batterReady, 1) << "the ball can be started again";
}

TEST_F(PluginsTest, HeldInputStopsTheBallAndTheMenusUntilEveryHoldIsReleased) {
    engine.holdInput(InputHold::Ranking);
    engine.holdInput(InputHold::Match);
    tap();
    EXPECT_EQ(state().batterReady, 0) << "no ball while held";
    EXPECT_FALSE(engine.view().menus.file);
    EXPECT_FALSE(engine.view().menus.game);
    EXPECT_FALSE(engine.view().menus.help);

    engine.releaseInput(InputHold::Ranking);
    tap();
    EXPECT_EQ(state().batterReady, 0) << "the match still holds it";
    EXPECT_FALSE(engine.view().menus.game);

    engine.releaseInput(InputHold::Match);
    EXPECT_TRUE(engine.view().menus.file);
    EXPECT_TRUE(engine.view().menus.game);
    EXPECT_TRUE(engine.view().menus.view);
    tap();
    EXPECT_EQ(state().batterReady, 1);
}

TEST_F(PluginsTest, LeavingAnEntryReplayGivesTheFileAndGameMenusBack) {
    ASSERT_TRUE(playGame());
    const ReplayRecord played = engine.replay();
    engine.holdInput(InputHold::Ranking);
    engine.MarkEntryReplay();
    ASSERT_TRUE(engine.EnterEntryReplay(played, true));
    EXPECT_EQ(state().gameMode, ModeReplay);

    engine.LeaveEntryReplay(true);
    engine.releaseInput(InputHold::Ranking);
    EXPECT_EQ(state().gameMode, ModeIndividual);
    EXPECT_TRUE(engine.view().menus.file);
    EXPECT_TRUE(engine.view().menus.game);
    tap();
    EXPECT_EQ(state().batterReady, 1);
}

}  // namespace
}  // namespace zephron::testing
