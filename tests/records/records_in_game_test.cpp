// Personal records and restart rows wired into a running game, under the virtual clock.
#include <gtest/gtest.h>

#include "core/end_of_game.h"
#include "core/game_engine.h"
#include "core/virtual_clock.h"
#include "records/model/grades_dialog.h"
#include "records/model/personal_record.h"
#include "records/model/records_observer.h"
#include "records/model/restart_settings.h"
#include "records_fixture.h"
#include "sim/game_bot.h"

using namespace zephron::core;
using namespace zephron::records;

namespace zephron::testing {
namespace {

// What the program plugs in, as far as the records go: 太郎 bats, restart rows come from the
// settings, and the personal records observe the game.
class TestHooks final : public SettingsKeeper, public PlayerSource {
  public:
    explicit TestHooks(Settings& settings) : settings_(settings) {}
    Batter currentBatter() override { return {"太郎", 0, 1}; }
    std::optional<RestartThresholds> restartRule(int level) override { return settings_.restartRule(level); }
    std::int32_t today() override { return 46369; }

  private:
    Settings& settings_;
};

class RecordsInGame : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.read();
        engine.setSettingsKeeper(&hooks);
        engine.setPlayerSource(&hooks);
        engine.addListener(observer);
        steps.add(observer);
        engine.setEndOfGame(&steps);
        engine.LoadWindow();
        engine.SelectLevel(1);
    }
    PersonalLevelRecord levelOne() {
        const auto levels = ReadPersonalFile(keeper.pathFor("太郎"));
        EXPECT_TRUE(levels);
        return levels ? (*levels)[1] : PersonalLevelRecord{};
    }
    // Level 1's restart option on or off, through the dialog and its Yes.
    void setRestart(bool on, int afterFirstBall) {
        RestartSettingsModel dialog(settings);
        dialog.setLevelOn(1, on);
        dialog.setBox(1, 1, std::to_string(afterFirstBall));
        ASSERT_EQ(dialog.settei(prompter, settings), RestartSettingsModel::Result::Saved);
    }

    TempFolder temp;
    Settings settings{temp.folder(), "1.0.0"};
    RecordingPrompter prompter;
    PersonalRecordKeeper keeper{temp.folder(), prompter};
    VirtualClock clock;
    SilentSound sound;
    SeededRandom random{11};
    TestHooks hooks{settings};
    RecordsObserver observer{keeper};
    GameEngine engine{{clock, clock, sound, prompter, random}};
    EndOfGamePipeline steps{engine};
};

TEST_F(RecordsInGame, AGameCountsWhenItsFirstBallIsSettledAndWhenItEnds) {
    sim::GameBot bot(engine, clock, 5);
    ASSERT_TRUE(bot.playBall());
    PersonalLevelRecord afterOne = levelOne();
    EXPECT_EQ(afterOne.gamesStarted, 1);
    EXPECT_EQ(afterOne.gamesCompleted, 0);

    ASSERT_TRUE(bot.playGame());
    const PersonalLevelRecord r = levelOne();
    const int score = engine.replay().finalScore;
    EXPECT_EQ(r.gamesStarted, 1);
    EXPECT_EQ(r.gamesCompleted, 1);
    EXPECT_EQ(r.bestScore, score);
    EXPECT_EQ(r.worstScore, score);
    EXPECT_EQ(r.totalScore, score);

    // Each ball lands in the class of its points (the tenth halved when positive).
    const auto& points = engine.rankingEntry().points;
    EXPECT_EQ(r.chancePoints, points[10]);
    std::array<double, 5> classes{};  // misses, weak, hits, strong, home runs
    for (int ball = 1; ball <= 10; ++ball) {
        const int p = ball == 10 && points[ball] > 0 ? points[ball] / 2 : points[ball];
        classes[p <= 0 ? 0 : p < 40 ? 1 : p < 70 ? 2 : p < 100 ? 3 : 4] += 1;
    }
    EXPECT_EQ((std::array<double, 5>{r.misses, r.weakHits, r.hits, r.strongHits, r.homeRuns}), classes);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(RecordsInGame, NothingIsWrittenWithRecordingOff) {
    engine.setRecordResults(false);
    sim::GameBot bot(engine, clock, 5);
    ASSERT_TRUE(bot.playGame());
    EXPECT_FALSE(PersonalRecordsExist(temp.folder()));
}

TEST_F(RecordsInGame, RestartRowsFromTheDialogEndAGameEarly) {
    setRestart(true, 100);  // a ball left alone scores 0: below 100 after the first ball
    sim::GameBot bot(engine, clock, 5, {.neverSwings = 1.0});
    ASSERT_TRUE(bot.playGame());
    EXPECT_EQ(engine.replay().speedCode[2], 'X');  // the second ball was never thrown
    PersonalLevelRecord r = levelOne();
    EXPECT_EQ(r.gamesStarted, 1);
    EXPECT_EQ(r.gamesCompleted, 1);
    EXPECT_EQ(r.misses, 1);
    EXPECT_EQ(r.weakHits + r.hits + r.strongHits + r.homeRuns, 0);

    setRestart(false, 100);
    ASSERT_TRUE(bot.playGame());
    EXPECT_NE(engine.replay().speedCode[10], 'X');
    r = levelOne();
    EXPECT_EQ(r.gamesCompleted, 2);
    EXPECT_EQ(r.misses + r.weakHits + r.hits + r.strongHits + r.homeRuns, 11);
}

TEST_F(RecordsInGame, ThresholdsOfZeroNeverRestart) {
    setRestart(true, 0);
    sim::GameBot bot(engine, clock, 5, {.neverSwings = 1.0});
    ASSERT_TRUE(bot.playGame());
    EXPECT_NE(engine.replay().speedCode[10], 'X');
    EXPECT_EQ(levelOne().misses + levelOne().weakHits + levelOne().hits, 10);
}

}  // namespace
}  // namespace zephron::testing
