// The smaller windows: what they add to their models (visibility, keys, forwarding).
#include <QPushButton>
#include <QTest>

#include "core/game_engine.h"
#include "core/virtual_clock.h"
#include "players/ui/data_window.h"
#include "players/ui/file_set_window.h"
#include "players/ui/rankin_window.h"
#include "players_fixture.h"
#include "sim/game_bot.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::testing {
namespace {

// Each case shows the all-time line only when that rank is set, and the ranking line only when its
// rank is set; the name box always starts with the notice's preset name.
TEST(RankInWindowTest, ShowsOnlyTheLinesOfTheListsEnteredAndHandsBackTheTrimmedName) {
    struct Case {
        std::optional<int> allTime;
        std::optional<int> ranking;
    };
    for (const Case c : {Case{1, 3}, Case{2, std::nullopt}, Case{std::nullopt, 10}}) {
        RankInNotice notice{c.allTime, c.ranking, "太郎"};
        players::RankInWindow w(notice);
        EXPECT_EQ(w.allTimeLine()->isVisibleTo(&w), c.allTime.has_value());
        EXPECT_EQ(w.rankingLine()->isVisibleTo(&w), c.ranking.has_value());
        EXPECT_EQ(w.nameBox()->text(), QStringLiteral("太郎"));
    }
    players::RankInWindow w(RankInNotice{1, 1, "太郎"});
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);  // no way out but ＯＫ
    EXPECT_TRUE(w.isVisible());
    w.nameBox()->setText(QStringLiteral(" 花子 "));
    // Return in the name box accepts, which hides the window; name() then gives the box text
    // trimmed, so " 花子 " becomes "花子".
    QTest::keyClick(w.nameBox(), Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.name(), "花子");
    // name() still follows the box after hiding, and cuts it to five characters: "abcdefg" gives
    // "abcde".
    w.nameBox()->setText(QStringLiteral("abcdefg"));
    EXPECT_EQ(w.name(), "abcde");
}

// Without a callback the button exists but is disabled; with one, a click calls it exactly once.
TEST(RankInWindowTest, TheInternetRankingButtonWorksOnlyWhenTheProgramHasIt) {
    players::RankInWindow without(RankInNotice{1, 1, "太郎"});
    auto* button = without.findChild<QPushButton*>(QStringLiteral("cmdNetRanking"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());

    int opened = 0;
    players::RankInWindow with(RankInNotice{1, 1, "太郎"}, [&opened] { ++opened; });
    button = with.findChild<QPushButton*>(QStringLiteral("cmdNetRanking"));
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(opened, 1);
}

// A bare engine with no ranking hooks, on seed 5, which the bot below also uses.
class DataWindowTest : public PlayersTest {
  protected:
    VirtualClock clock;
    SilentSound sound;
    RecordingPrompter gamePrompter;
    SeededRandom random{5};
    GameEngine engine{{clock, clock, sound, gamePrompter, random}};
};

// The window stays hidden until the engine opens a replay file and sync() pulls that state in;
// only then does it show the replay column and the saved final score in its title.
TEST_F(DataWindowTest, AnOpenedReplayFileShowsItsBallsAndPlaysFromTheButtonsOnly) {
    engine.LoadWindow();
    engine.SelectLevel(2);
    sim::GameBot bot(engine, clock, 5);
    ASSERT_TRUE(bot.playGame());
    const std::string path = folder.file("game.rpy");
    ASSERT_TRUE(engine.SaveReplayFile(path));
    const ReplayRecord saved = engine.replay();

    players::DataWindow w(engine);
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(engine.OpenReplayFile(path));
    w.sync();
    ASSERT_TRUE(w.isVisible());
    EXPECT_TRUE(w.replayColumnShown());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("配球リスト－得点：%1点").arg(saved.finalScore));
    for (int ball = 1; ball <= 10; ++ball)
        EXPECT_EQ(w.pointsLabel(ball)->text().toStdString(), engine.view().rows[ball - 1].points);

    // Keys on its buttons are the game's, not the buttons'.
    QTest::keyClick(w.playButton(1), Qt::Key_Space);
    // Space on a play button starts no ball, so no replay sound plays.
    EXPECT_EQ(engine.state().replaySound, 0);

    w.playButton(10)->click();
    EXPECT_FALSE(w.playButton(1)->isEnabled());
    EXPECT_FALSE(w.backButton()->isEnabled());
    // The buttons stay disabled while the ball flies; once its sound ends, sync() enables Back
    // again.
    ASSERT_TRUE(clock.runUntil([this] { return engine.state().replaySound == 0; }));
    w.sync();
    EXPECT_TRUE(w.backButton()->isEnabled());
    // Ball 10 replayed on its own ends on the saved final score.
    EXPECT_EQ(engine.state().score, saved.finalScore);

    w.backButton()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(engine.state().gameMode, ModeIndividual);
}

// Only the All mode can be cancelled. In every other mode Cancel is disabled and Escape leaves the
// dialog open, so the user must choose a file. Choose buttons follow model.enabled, and path
// labels show the settings text for each file.
TEST_F(PlayersTest, AForcedFileSetDialogCannotBeCancelled) {
    for (FileSetMode mode :
         {FileSetMode::All, FileSetMode::Ranking, FileSetMode::Player, FileSetMode::AllTime}) {
        FileSetModel model(mode, settings, prompter);
        players::FileSetWindow w(model);
        w.show();
        EXPECT_EQ(w.cancelButton()->isEnabled(), mode == FileSetMode::All);
        for (DataFile file : {DataFile::Ranking, DataFile::AllTime, DataFile::Player}) {
            EXPECT_EQ(w.chooseButton(file)->isEnabled(), model.enabled(file));
            EXPECT_EQ(w.pathLabel(file)->text().toStdString(), settings.text(PathSettingKey(file)));
        }
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(w.isVisible(), mode != FileSetMode::All);
    }
}

}  // namespace
}  // namespace zephron::testing
