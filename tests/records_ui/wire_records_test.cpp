// The personal records part wired into the main window: games played under the engine's virtual
// clock write the current player's record file, 個人成績 and リスタート設定 open from the menu,
// and thresholds set in the dialog end a hopeless game early.
#include <gtest/gtest.h>

#include <QDir>
#include <QtTest/QTest>
#include <memory>

#include "core/settings_engine.h"
#include "core/virtual_clock.h"
#include "kit/message_box_prompter.h"
#include "modal_script.h"
#include "records/model/personal_record.h"
#include "records/model/record_file_name.h"
#include "records/ui/kojin_window.h"
#include "records/ui/records_part.h"
#include "records/ui/restart_window.h"
#include "records_fixture.h"
#include "sim/game_bot.h"
#include "ui/app_parts.h"
#include "ui/main_window.h"

using namespace zephron::core;
using namespace zephron::records;

namespace zephron::testing {
namespace {

// The chosen player, as the players part would give it.
class Hanako final : public PlayerSource {
  public:
    // Always the same player, so every recorded game goes to 花子's record file.
    Batter currentBatter() override { return {"花子", 30, 1}; }
};

class WiredRecords : public ::testing::Test {
  protected:
    // The order matters: the command handler forwards to `window`, so the window is built first.
    // The end-of-game pipeline needs the engine. The parts bundle needs all of them before
    // WirePersonalRecords.
    void SetUp() override {
        settings.read();
        // The virtual clock fills both clock services, so the bot can advance time itself.
        engine = std::make_unique<GameEngine>(GameServices{clock, clock, sound, engineMessages, random});
        engine->setSettingsKeeper(&keeper);
        engine->setPlayerSource(&hanako);
        ui::WindowEnvironment env;
        env.programFolder = folder();
        window = std::make_unique<ui::MainWindow>(*engine, pictures, env);
        engine->setCommandHandler([this](UiCommand c) { window->command(c); });
        prompter.setParent(window.get());
        window->load(ui::DisplayChoices{});
        endOfGame = std::make_unique<EndOfGamePipeline>(*engine);
        engine->setEndOfGame(endOfGame.get());
        parts = std::make_unique<ui::AppParts>(
            ui::AppParts{*engine, settings, *window, prompter, folder(), folder(), *endOfGame});
        // The wiring's result is kept for the test's lifetime in a type-erased pointer.
        part = WirePersonalRecords(*parts);
        window->show();
        // Level 1 is chosen, so the record checks below read index 1.
        engine->SelectLevel(1);
    }
    QString folder() const { return QString::fromStdString(temp.folder()); }
    // Runs the script of modal windows that `action` leads to.
    void drive(const std::function<void()>& action) {
        action();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return script.done() && !QApplication::activeModalWidget(); }, 5000));
    }
    // Empty when 花子 has no record file, as in the recording-off test.
    std::optional<PersonalLevels> records() {
        return ReadPersonalFile(RecordFilePath(temp.folder(), "花子"));
    }

    TempFolder temp;
    Settings settings{temp.folder(), "1.0.0"};
    VirtualClock clock;
    SilentSound sound;
    RecordingPrompter engineMessages;
    SeededRandom random{7};
    StoredSettingsKeeper keeper{settings};
    Hanako hanako;
    kit::MessageBoxPrompter prompter;
    ui::PictureBook pictures{QDir(QString::fromStdString(temp.folder())).filePath("no-assets")};
    std::unique_ptr<GameEngine> engine;
    std::unique_ptr<EndOfGamePipeline> endOfGame;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<ui::AppParts> parts;
    std::shared_ptr<void> part;
    ModalScript script;
};

TEST_F(WiredRecords, GamesWithRecordingOnCountForTheCurrentPlayer) {
    engine->setRecordResults(true);
    sim::GameBot bot(*engine, clock, 3);
    // After one ball the game counts as started, not completed.
    ASSERT_TRUE(bot.playBall());
    auto levels = records();
    ASSERT_TRUE(levels);
    EXPECT_EQ((*levels)[1].gamesStarted, 1);
    EXPECT_EQ((*levels)[1].gamesCompleted, 0);

    // This game finishes the one the first ball began, so two full games give two starts, not
    // three.
    ASSERT_TRUE(bot.playGame());
    const int score = engine->replay().finalScore;  // not a pennant game: no handicap taken off
    ASSERT_TRUE(bot.playGame());
    levels = records();
    ASSERT_TRUE(levels);
    EXPECT_EQ((*levels)[1].gamesStarted, 2);
    EXPECT_EQ((*levels)[1].gamesCompleted, 2);
    // The total is the plain sum of the two final scores.
    EXPECT_EQ((*levels)[1].totalScore, score + engine->replay().finalScore);
    EXPECT_TRUE(engineMessages.shown.empty());
}

TEST_F(WiredRecords, WithRecordingOffNothingIsWrittenAndTheMenuSaysSo) {
    engine->setRecordResults(false);
    sim::GameBot bot(*engine, clock, 3);
    ASSERT_TRUE(bot.playGame());
    // With recording off, no file is created at all.
    EXPECT_FALSE(records().has_value());

    std::string seen;
    // The menu entry stays enabled; it answers with a no-data box, closed here with OK.
    script.then(ModalScript::answer(&seen, QMessageBox::Ok));
    ASSERT_TRUE(window->action("mnuResultShow")->isEnabled());
    drive([&] { window->action("mnuResultShow")->trigger(); });
    EXPECT_EQ(seen, "データがありません|個人成績データが存在しません");
}

TEST_F(WiredRecords, PersonalResultsOpensOnTheKeyWithThePlayedGames) {
    engine->setRecordResults(true);
    sim::GameBot bot(*engine, clock, 3);
    ASSERT_TRUE(bot.playGame());

    QString player, completed, grade;
    // Reads the modal personal-results window, then closes it. Cell (1, 1) is level 1's completed
    // count and (1, 13) its grade.
    script.then([&](QWidget* w) {
        auto* kojin = qobject_cast<records::KojinWindow*>(w);
        ASSERT_NE(kojin, nullptr);
        player = kojin->playerBox()->currentText();
        completed = kojin->cell(1, 1)->text();
        grade = kojin->cell(1, 13)->text();
        kojin->closeButton()->click();
    });
    // Press and release of V on the central widget open the window, as the key would on screen.
    drive([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, QStringLiteral("v"));
        QApplication::sendEvent(window->centralWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::NoModifier, QStringLiteral("v"));
        QApplication::sendEvent(window->centralWidget(), &release);
    });
    EXPECT_EQ(player, QStringLiteral("花子"));
    EXPECT_EQ(completed, QStringLiteral("1"));
    EXPECT_NE(grade, QStringLiteral("－"));
}

TEST_F(WiredRecords, RestartThresholdsSetInTheDialogEndAHopelessGame) {
    engine->setRecordResults(true);
    ASSERT_TRUE(window->action("mnuRestart")->isEnabled());
    std::string question, done;
    // Steps run in the order the modal windows appear: the restart window is filled and 設定
    // pressed, then the question gets Yes and the confirmation gets OK.
    script.then([&](QWidget* w) {
        auto* restart = qobject_cast<records::RestartWindow*>(w);
        ASSERT_NE(restart, nullptr);
        restart->levelBox(1)->setChecked(true);
        QLineEdit* box = restart->scoreBox(1, 1);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        // Typed rather than set, so the text passes the window's key filter and leave check as a
        // user's would.
        QTest::keyClicks(box, QStringLiteral("100"));
        restart->setButton()->click();
    });
    script.then(ModalScript::answer(&question, QMessageBox::Yes));
    script.then(ModalScript::answer(&done, QMessageBox::Ok));
    drive([&] { window->action("mnuRestart")->trigger(); });
    EXPECT_EQ(question, "リスタート設定の確認|設定してよろしいですか？");
    EXPECT_EQ(done, "正常終了|設定しました");
    ASSERT_TRUE(settings.restartRule(1).has_value());

    // A ball left alone scores nothing: below 100 after the first ball, so the game ends there.
    sim::GameBot bot(*engine, clock, 3, {.neverSwings = 1.0});
    ASSERT_TRUE(bot.playGame());
    // The replay's speed code holds 'X' at index 2 for this early-ended game.
    EXPECT_EQ(engine->replay().speedCode[2], 'X');
    const auto levels = records();
    ASSERT_TRUE(levels);
    EXPECT_EQ((*levels)[1].gamesCompleted, 1);
    // Only one ball was played, and it counts as the single miss of one completed game.
    EXPECT_EQ((*levels)[1].misses, 1);
}

}  // namespace
}  // namespace zephron::testing
