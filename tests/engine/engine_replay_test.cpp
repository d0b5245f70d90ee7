/*
 * Each test plays one game with the bot at a chosen level, saves it as a replay file in a
 * directory of its own, and then opens, replays, damages or overwrites that file to check the
 * engine's mode, view and record. The fixture makes the directory before the base setup runs and
 * removes it with everything in it afterwards. playAndSave must run before any test touches the
 * file, and finishBall waits out one replayed ball.
 */
#include <filesystem>

#include "core/replay_file.h"
#include "core/sjis.h"
#include "engine_fixture.h"
#include "sim/game_bot.h"

using namespace zephron::core;

namespace zephron::testing {
namespace {

namespace fs = std::filesystem;

// Adds a fresh temporary directory to each engine test, and the helpers that play, save and
// replay.
class ReplayTest : public EngineTest {
  protected:
    void SetUp() override {
        // The process id and the test's name keep concurrent runs and separate tests from writing
        // into the same directory.
        dir = fs::temp_directory_path() / ("zephron-replay-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        EngineTest::SetUp();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays one game at `level` with the bot and saves it; returns the path.
    std::string playAndSave(int level, std::uint64_t seed) {
        // All eleven slots are unlocked first, so that the level asked for can be selected
        // whatever the fixture started with.
        std::array<bool, 11> all;
        all.fill(true);
        engine.setUnlockedLevels(all);
        engine.SelectLevel(level);
        sim::GameBot bot(engine, clock, seed);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a value.
        EXPECT_TRUE(bot.playGame());
        // The name is always the same, so a second save in one test meets the overwrite question
        // that SavingOverAFileAsksFirst checks.
        const std::string path = (dir / "game.rpy").string();
        EXPECT_TRUE(engine.SaveReplayFile(path));
        return path;
    }
    // Waits for the count-up first and only then for idle: waiting for idle alone could return at
    // once, before the ball has even flown.
    void finishBall() {
        ASSERT_TRUE(clock.runUntil([&] { return state().tickPhase == TickPhase::CountingUp; }, 60000));
        ASSERT_TRUE(clock.runUntil([&] { return state().tickPhase == TickPhase::Idle; }, 60000));
    }

    fs::path dir;
};

TEST_F(ReplayTest, AnOpenedFileShowsEveryBallAndEntersReplayMode) {
    const std::string path = playAndSave(4, 7);
    const ReplayRecord saved = engine.replay();
    // A different level is chosen, so level 4 afterwards can only have come from the file.
    engine.SelectLevel(2);

    ASSERT_TRUE(engine.OpenReplayFile(path));
    EXPECT_EQ(state().gameMode, ModeReplay);
    EXPECT_EQ(state().inputEnabled, 0);
    EXPECT_EQ(state().level, 4);
    EXPECT_EQ(view().title, ProgramTitle() + " ＜リプレイモード＞");
    EXPECT_EQ(view().windowWidth, 10545);
    EXPECT_EQ(view().data.width, 7065);
    EXPECT_TRUE(view().data.visible);
    EXPECT_EQ(view().data.caption, "配球リスト－得点：" + std::to_string(saved.finalScore) + "点");
    EXPECT_FALSE(view().menus.game);
    EXPECT_FALSE(view().pitcherNameVisible);
    // The ten rows add up to the saved final score, so every ball of the file is listed.
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += std::stoi(view().rows[i].points);
    EXPECT_EQ(sum, saved.finalScore);

    tap();  // the start key throws nothing in replay mode
    EXPECT_EQ(state().batterReady, 0);
}

TEST_F(ReplayTest, PlayingBallFourShowsTheBallsBeforeItAndReplaysTheSameJudgment) {
    const std::string path = playAndSave(3, 11);
    ASSERT_TRUE(engine.OpenReplayFile(path));
    const ReplayRecord r = engine.replay();
    // Balls 1 to 3 come before ball 4; their sum is what the score panel must show while ball 4 is
    // replayed.
    int before = 0;
    for (int g = 1; g <= 3; ++g)
        before += std::stoi(view().rows[g - 1].points);

    engine.PlayRecordedBall(4);
    EXPECT_EQ(view().panels[4], "残り:7球");
    EXPECT_EQ(view().panels[5], ScorePanelText(before));
    EXPECT_FALSE(view().data.replayButtonsEnabled);
    finishBall();
    EXPECT_EQ(std::to_string(state().ballPoints), view().rows[3].points);
    // swingMark counts balls from 1, rows from 0: ball 4 is swingMark[4] and rows[3].
    EXPECT_EQ(state().swingIndex, r.swingMark[4]);
    EXPECT_TRUE(view().data.replayButtonsEnabled);

    // The tenth ball is the chance ball in a replay too.
    engine.PlayRecordedBall(10);
    EXPECT_EQ(view().tokuten, "チャンスボール！");
    finishBall();
    EXPECT_EQ(std::to_string(state().ballPoints), view().rows[9].points);
}

TEST_F(ReplayTest, PlayAllReplaysTheGameAndStopsWhenAsked) {
    const std::string path = playAndSave(5, 3);
    const int finalScore = engine.replay().finalScore;
    ASSERT_TRUE(engine.OpenReplayFile(path));
    engine.TogglePlayAll();
    EXPECT_EQ(view().data.playAllCaption, "中止");
    // The long limit covers ten replayed balls one after another.
    ASSERT_TRUE(clock.runUntil([&] { return !engine.playAllRunning(); }, 600000));
    EXPECT_EQ(view().data.playAllCaption, "全て再生");
    EXPECT_EQ(engine.replay().finalScore, finalScore);
    EXPECT_TRUE(hooks.unlockedRecords.empty());

    // Stopped during ball 2: no third ball follows.
    engine.TogglePlayAll();

    // One ball done and the next in flight means ball 2 is flying when play-all is stopped.
    ASSERT_TRUE(clock.runUntil(
        [&] { return state().ballsLeft == 9 && state().tickPhase == TickPhase::Flying; }, 60000));
    engine.TogglePlayAll();
    // Stopping does not end the flying ball; the button stays off until it lands, and then no
    // third ball starts (eight left).
    EXPECT_FALSE(view().data.playAllEnabled);
    ASSERT_TRUE(clock.runUntilIdle(60000));
    EXPECT_EQ(state().ballsLeft, 8);
    EXPECT_TRUE(view().data.playAllEnabled);
}

TEST_F(ReplayTest, ABrokenFileIsRefusedAndItsSwingsCleared) {
    const std::string path = playAndSave(1, 5);
    ReplayRecord r = engine.replay();
    // Raising the final score by one makes it disagree with the recorded balls, so the file no
    // longer checks out.
    r.finalScore = static_cast<std::int16_t>(r.finalScore + 1);
    ASSERT_TRUE(WriteReplayFile(path, {r, std::nullopt}));
    engine.SelectLevel(2);
    prompter.shown.clear();

    // The open call itself returns true; the refusal shows in the single message, the mode and the
    // cleared swings.
    ASSERT_TRUE(engine.OpenReplayFile(path));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "リプレイデータが正しくありません");
    EXPECT_EQ(prompter.shown[0].title, "リプレイデータエラー");
    EXPECT_EQ(state().gameMode, ModeIndividual);
    EXPECT_EQ(state().level, 2);  // back to the level last chosen
    EXPECT_FALSE(view().menus.replaySave);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(engine.replay().swingMark[i], -1);
}

TEST_F(ReplayTest, SavingOverAFileAsksFirst) {
    const std::string path = playAndSave(1, 9);
    const Bytes first = EncodeReplayFile({engine.replay(), std::nullopt});
    prompter.nextAnswer = MessageAnswer::No;
    // Changing the record in memory makes any write differ from the bytes already on disk.
    core::EngineTestAccess::replay(engine).finalScore = 1234;
    EXPECT_FALSE(engine.SaveReplayFile(path));
    EXPECT_EQ(prompter.shown.back().text, "上書きしますか？");
    EXPECT_EQ(prompter.shown.back().title, "同名のファイルが存在します");
    Bytes onDisk;
    ASSERT_TRUE(readFile(path, onDisk));
    EXPECT_EQ(onDisk, first);

    prompter.nextAnswer = MessageAnswer::Yes;
    EXPECT_TRUE(engine.SaveReplayFile("  " + path + " "));  // surrounding blanks are dropped
    ASSERT_TRUE(readFile(path, onDisk));
    // Without a pitcher record the file is one record of 258 bytes, the same size as the pitcher
    // record built below.
    EXPECT_EQ(onDisk.size(), 258u);
    EXPECT_EQ(DecodeReplayRecord(onDisk.data(), onDisk.size()).finalScore, 1234);
}

TEST_F(ReplayTest, AFileWithAPitcherRecordShowsThePitchersName) {
    const std::string path = playAndSave(1, 2);
    // A zeroed record with the name in Shift JIS at its start, blanks on both sides; the view
    // shows it trimmed.
    Bytes pitcher(258, 0);
    const std::string name = sjis::fromUtf8("  ゴンザレス  ");
    std::copy(name.begin(), name.end(), pitcher.begin());
    ASSERT_TRUE(WriteReplayFile(path, {engine.replay(), pitcher}));
    ASSERT_TRUE(engine.OpenReplayFile(path));
    EXPECT_TRUE(view().pitcherNameVisible);
    EXPECT_EQ(view().pitcherName, "ゴンザレス");
}

TEST_F(ReplayTest, ARankingEntryClosedFromTheMenuCanNoLongerBeSaved) {
    playAndSave(1, 8);
    ASSERT_TRUE(view().menus.replaySave);
    // Forgetting the swings disables saving and marks every ball as unswung.
    engine.ForgetRecordedSwings();
    EXPECT_FALSE(view().menus.replaySave);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(engine.replay().swingMark[i], -1);
}

TEST_F(ReplayTest, AMissingFileChangesNothing) {
    EXPECT_FALSE(engine.OpenReplayFile((dir / "nothing.rpy").string()));
    EXPECT_EQ(state().gameMode, ModeIndividual);
}

TEST_F(ReplayTest, LeavingReplayModeStartsANewGameAtTheMenuLevel) {
    const std::string path = playAndSave(6, 4);
    // Level 3 is chosen after the level 6 game, so leaving the replay must go back to 3, not to
    // the file's level.
    engine.SelectLevel(3);
    ASSERT_TRUE(engine.OpenReplayFile(path));
    engine.LeaveReplay();
    EXPECT_EQ(state().gameMode, ModeIndividual);
    EXPECT_EQ(state().level, 3);
    EXPECT_EQ(state().inputEnabled, 1);
    EXPECT_TRUE(view().menus.game);
    EXPECT_FALSE(view().data.visible);
    EXPECT_EQ(view().data.caption, "配球リスト") << "the replay's score leaves the caption with it";
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(engine.replay().swingMark[i], -1);
}

}  // namespace
}  // namespace zephron::testing
