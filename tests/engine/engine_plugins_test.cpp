// The engine's plug-in points: observers hear of a game in the game's order whatever the order
// they came in, a league can take over the next game and start it from a handicap, and a hold
// keeps the ball and the menus back until every reason for it is released.
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "support/game_bot.h"

using namespace zephron::core;

namespace zephron::testing {
namespace {

class Listener final : public GameObserver {
  public:
    Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void gameFinished(const GameEngine&) override { log_.push_back(name_); }
    bool takesOverNextGame(const GameEngine&) override { return takesOver; }
    std::optional<int> startScore(const GameEngine&) override { return start; }
    bool takesOver = false;
    std::optional<int> start;

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

class PluginsTest : public EngineTest {
  protected:
    bool playGame() {
        sim::GameBot bot(engine, clock, 5);
        return bot.playGame();
    }
    std::vector<std::string> log;
};

TEST_F(PluginsTest, ObserversHearOfAFinishedGameRankingFirstThenRecordsThenTheLeague) {
    Listener league("league", log), records("records", log), ranking("ranking", log);
    // Registered in the wrong order on purpose.
    engine.addObserver(league, ObserverOrder::Pennant);
    engine.addObserver(records, ObserverOrder::Records);
    engine.addObserver(ranking, ObserverOrder::Ranking);
    ASSERT_TRUE(playGame());
    EXPECT_EQ(log, (std::vector<std::string>{"ranking", "records", "league"}));
}

TEST_F(PluginsTest, ALeagueTurnStartsFromTheHandicapAndTheLeagueRunsTheNextGame) {
    Listener league("league", log);
    league.takesOver = true;
    league.start = 120;
    engine.addObserver(league, ObserverOrder::Pennant);
    engine.EnterPennantTurn(2);
    EXPECT_EQ(state().gameMode, ModePennant);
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
