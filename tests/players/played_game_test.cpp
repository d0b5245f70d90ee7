// A game played through the engine, headless, enters both lists as the first step of its end.
#include "core/calendar.h"
#include "core/end_of_game.h"
#include "core/game_engine.h"
#include "core/virtual_clock.h"
#include "players/model/ranking_hooks.h"
#include "players/model/ranking_rows.h"
#include "players_fixture.h"
#include "sim/game_bot.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::testing {
namespace {

// What the program plugs in, as far as the rankings go.
class RankingGameHooks final : public EndOfGameStep, public PlayerSource, public SettingsKeeper {
  public:
    // Every game is played by the same named batter, and today supplies the day number that the
    // tests read back as the record date.
    Batter currentBatter() override { return {"太郎", 0, 1}; }
    std::int32_t today() override { return DayNumber(2026, 12, 13); }
    // Counts each duplicate check so a test can wait until the end of the game has run a given
    // number of times. The answer itself comes from RankingHooks.
    bool isRepeat(const GameFinished& game) override {
        ++sameChecks;
        return ranking->isRepeat(game);
    }
    // Passes the game to RankingHooks and copies its result after each call, so results gains one
    // entry per game that reaches finished.
    StepDecision finished(const GameFinished& game) override {
        const StepDecision decision = ranking->finished(game);
        results.push_back(*ranking->lastResult());
        return decision;
    }

    // Set in SetUp before any game can end; both overrides go through it.
    RankingHooks* ranking = nullptr;
    int sameChecks = 0;
    std::vector<RankingStepResult> results;
};

class PlayedGameTest : public PlayersTest {
  protected:
    // Both ranking files start as new files. The hooks are then wired in as player source,
    // settings keeper and end-of-game step before the window loads and level 3 is selected.
    void SetUp() override {
        writeAll(settings.rankingPath(), NewRankingFileBytes());
        writeAll(settings.allTimeRankingPath(), NewRankingFileBytes());
        hooks.ranking = &ranking;
        engine.setPlayerSource(&hooks);
        engine.setSettingsKeeper(&hooks);
        steps.add(hooks);
        engine.setEndOfGame(&steps);
        engine.LoadWindow();
        engine.SelectLevel(3);
    }
    RankingTable stored(const std::string& path) { return DecodeRankingFile(readAll(path)); }

    // Declaration order matters. engine is built from clock, sound, gamePrompter and random, steps
    // from engine, and ranking from book and ui, so each member follows what it uses.
    VirtualClock clock;
    SilentSound sound;
    RecordingPrompter gamePrompter;
    SeededRandom random{20261213};
    RankingGameHooks hooks;
    GameEngine engine{{clock, clock, sound, gamePrompter, random}};
    EndOfGamePipeline steps{engine};
    RankingBook book{settings, prompter, fileSet};
    HeadlessRankingUi ui;
    RankingHooks ranking{book, ui};
};

TEST_F(PlayedGameTest, APlayedGameEntersBothListsWithAReplayThatRecomputesToItsPoints) {
    sim::GameBot bot(engine, clock, 7);
    ASSERT_TRUE(bot.playGame());
    ASSERT_EQ(hooks.results.size(), 1u);
    EXPECT_EQ(hooks.results[0].rankingRank, 1);
    EXPECT_EQ(hooks.results[0].allTimeRank, 1);

    for (const std::string& path : {settings.rankingPath(), settings.allTimeRankingPath()}) {
        SCOPED_TRACE(path);
        const RankingTable t = stored(path);
        // Reads the entry and replay at (3, 1), matching the level selected in SetUp and the rank
        // 1 asserted above.
        const RankingEntry& e = t.entry(3, 1);
        const ReplayRecord& r = t.replay(3, 1);
        EXPECT_EQ(e.entryName, "太郎");
        EXPECT_EQ(e.recordDate, "2026/12/13");
        EXPECT_EQ(e.score, r.finalScore);
        EXPECT_EQ(r.levelCode, '3');
        EXPECT_TRUE(EntryReplayable(e, r));
        const auto balls = RecomputeBalls(r);
        int sum = 0;
        // Balls are indexed 1 to 10. Each stored ball score must equal the replay's recomputed
        // one, and together they must sum to the score.
        for (int ball = 1; ball <= 10; ++ball) {
            EXPECT_EQ(e.points[ball], balls[ball].points) << "ball " << ball;
            sum += e.points[ball];
        }
        EXPECT_EQ(sum, e.score);
    }
}

TEST_F(PlayedGameTest, AOneBallReplayOfTheTenthBallIsNotRankedAgain) {
    sim::GameBot bot(engine, clock, 11);
    ASSERT_TRUE(bot.playGame());
    ASSERT_EQ(hooks.results.size(), 1u);
    const Bytes before = readAll(settings.rankingPath());

    // Once the ranked game is over, F2 starts the one-ball replay.
    engine.keyDown(Key::F2);  // the tenth ball again, at normal speed
    ASSERT_EQ(engine.state().gameMode, ModeOneBallReplay);
    // The end of the game runs again and finds the game it ranked last.
    ASSERT_TRUE(clock.runUntil([&] { return hooks.sameChecks == 2; }, 120000));
    ASSERT_TRUE(clock.runUntilIdle());
    EXPECT_EQ(hooks.results.size(), 1u);
    EXPECT_EQ(readAll(settings.rankingPath()), before);
}

}  // namespace
}  // namespace zephron::testing
