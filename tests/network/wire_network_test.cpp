// The network match wired into a real engine and main window on 127.0.0.1, with a second
// program's station on 127.0.0.2: the stored accept setting, a request held during a ball and
// presented when it ends, the ball start held while the match is agreed, the menu entries.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/settings_engine.h"
#include "core/settings_keys.h"
#include "core/virtual_clock.h"
#include "kit/message_box_prompter.h"
#include "loopback.h"
#include "network/ui/match_station.h"
#include "network/ui/network_part.h"
#include "records_ui/modal_script.h"
#include "support/temp_folder.h"
#include "ui/app_parts.h"
#include "ui/main_window.h"

using namespace zephron;
using namespace zephron::core;
using namespace zephron::network;
using namespace zephron::network::test;

namespace {

// Stands in for the second program's game. Its ball is never in play, input holds and the accept
// setting do nothing, and its player name is what the local prompt and match board show.
struct PeerGame final : MatchGame {
    bool ballInPlay() override { return false; }
    void holdInput() override {}
    void releaseInput() override {}
    std::string playerName() override { return "ちはる"; }
    void storeAccepting(bool) override {}
};

// Builds a full local program on kAddressA and a bare MatchStation on kAddressB, both on one free
// port, so requests and answers travel over real loopback sockets.
class WiredNetwork : public ::testing::Test {
  protected:
    void SetUp() override {
        port = FreeLoopbackPort();
        ASSERT_NE(port, 0);
        // These are the variables MatchEndpointFromEnvironment reads. They are set before
        // WireNetworkMatch is called and removed again in TearDown.
        qputenv("ZEPHRON_MATCH_ADDRESS", kAddressA);
        qputenv("ZEPHRON_MATCH_PORT", QByteArray::number(port));
        settings = std::make_unique<Settings>(folder.string(), "1.0.0");
        settings->read();
        // Matches are accepted from the start, which the first test checks through the accept
        // entry's checked state.
        settings->write(setting::AcceptMatches, "1");
        keeper = std::make_unique<StoredSettingsKeeper>(*settings);
        engine = std::make_unique<GameEngine>(GameServices{clock, clock, sound, engineMessages, random});
        engine->setSettingsKeeper(keeper.get());
        ui::WindowEnvironment env;
        env.programFolder = QString::fromStdString(folder.string());
        window = std::make_unique<ui::MainWindow>(*engine, pictures, env);
        engine->setCommandHandler([this](UiCommand c) { window->command(c); });
        prompter.setParent(window.get());
        window->load(ui::DisplayChoices{});
        endOfGame = std::make_unique<EndOfGamePipeline>(*engine);
        engine->setEndOfGame(endOfGame.get());
        parts = std::make_unique<ui::AppParts>(ui::AppParts{
            *engine, *settings, *window, prompter, env.programFolder, env.programFolder, *endOfGame});
        // The returned handle keeps the network match wired; TearDown resets it before the window
        // and the engine.
        part = WireNetworkMatch(*parts);
        window->show();
        engine->SelectLevel(1);
        // The peer binds kAddressB on the same port and shares the virtual clock and the test's
        // folder.
        peer = std::make_unique<MatchStation>(peerGame, peerMessages, clock,
                                              MatchEndpoint{ParseDotted(kAddressB), port},
                                              QString::fromStdString(folder.string()), nullptr);
        peer->session().start(true);
    }
    // Releases the peer and the network part before the window and engine they were built on, then
    // clears the variables so that no later test reads them.
    void TearDown() override {
        peer.reset();
        part.reset();
        window.reset();
        engine.reset();
        qunsetenv("ZEPHRON_MATCH_ADDRESS");
        qunsetenv("ZEPHRON_MATCH_PORT");
    }
    // Returns the named child only while it is visible, so a dialog that was created and then
    // closed counts as not open.
    template <class T = QDialog>
    T* open(const char* name) const {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        return w && w->isVisible() ? w : nullptr;
    }
    // One press and release of Space, the key the tests use both to get ready and to pitch.
    void tap() {
        engine->keyDown(Key::Space);
        engine->keyUp(Key::Space);
    }

    quint16 port = 0;
    // A folder of each test's own: the test cases run as parallel processes, and one removing a
    // shared folder made the other's settings writes fail.
    zephron::testing::TempFolder temp;
    std::filesystem::path folder = temp.fsPath();
    VirtualClock clock;
    SilentSound sound;
    RecordingPrompter engineMessages;
    SeededRandom random{3};
    std::unique_ptr<Settings> settings;
    std::unique_ptr<StoredSettingsKeeper> keeper;
    kit::MessageBoxPrompter prompter;
    ui::PictureBook pictures{QStringLiteral("/nonexistent-assets")};
    std::unique_ptr<GameEngine> engine;
    std::unique_ptr<EndOfGamePipeline> endOfGame;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<ui::AppParts> parts;
    std::shared_ptr<void> part;
    PeerGame peerGame;
    RecordingPrompter peerMessages;
    std::unique_ptr<MatchStation> peer;
};

TEST_F(WiredNetwork, HeldRequestIsPresentedAfterTheBallAndTheMatchHoldsTheGameUntilTheBoardCloses) {
    QAction* acceptMatches = window->action("mnuTaisenAccept");
    QAction* taisen = window->action("mnuTaisen");
    EXPECT_TRUE(acceptMatches->isChecked());
    EXPECT_TRUE(acceptMatches->isEnabled());
    EXPECT_TRUE(taisen->isEnabled());

    tap();  // ready
    tap();  // pitch
    // A ball must be in play so that the request sent next arrives during it.
    ASSERT_NE(engine->state().ballInPlay, BallInPlay::None);
    peer->session().request(OpponentRow(ParseDotted(kAddressA)->padded(), "wired     "));
    QTest::qWait(300);  // the request arrives during the ball and waits
    // No prompt yet: the request is held while the ball is in play.
    EXPECT_EQ(open("frmHentou"), nullptr);

    // Advances the virtual clock until no ball is in play, the tick phase is idle and no wind-up
    // runs. Only then may the held request be shown.
    ASSERT_TRUE(clock.runUntil([&] {
        const GameState& s = engine->state();
        return s.ballInPlay == BallInPlay::None && s.tickPhase == TickPhase::Idle && s.windingUp == 0;
    }));
    QDialog* prompt = open("frmHentou");
    ASSERT_NE(prompt, nullptr);
    // The prompt names the peer's player, followed by its padded address.
    EXPECT_EQ(prompt->findChild<QLabel*>("Label1_0")->text(), QStringLiteral("ちはる(127.0.0.2      )さん"));
    prompt->findChild<QPushButton*>("cmdYes")->click();
    // Accepting holds the local game's input for the match at once.
    EXPECT_TRUE(engine->inputHeldFor(InputHold::Match));
    EXPECT_EQ(open("frmMsg"), nullptr);  // a held request accepted opens no wait box

    ASSERT_TRUE(WaitFor([&] { return peer->windows().conditionsWindow() != nullptr; }));
    // The peer answers with its conditions. The 40 and the 100 show up below, on the match board
    // and in the conditions window.
    peer->session().sendConditions({true, 40, 0, 100, "よろしく"});
    ASSERT_TRUE(WaitFor([&] { return open("frmTaisenJoken") != nullptr; }));
    ASSERT_TRUE(
        WaitFor([&] { return open("frmTaisenJoken")->findChild<QLabel*>("lblPoint_1")->text() == "100"; }));
    // Agreeing to the conditions opens the match board.
    open("frmTaisenJoken")->findChild<QPushButton*>("cmdYes")->click();

    QDialog* board = open("frmTaisen");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->findChild<QLabel*>("lblName_1")->text(), QStringLiteral("ちはる"));
    EXPECT_EQ(board->findChild<QLabel*>("lblName_2")->text(), QStringLiteral("ビジター"));
    EXPECT_EQ(board->findChild<QLabel*>("lblTensu_Top_11")->text(), QStringLiteral("40"));
    EXPECT_TRUE(engine->inputHeldFor(InputHold::Match));
    // A tap while the board is open must not start a ball.
    tap();
    EXPECT_EQ(engine->state().ballInPlay, BallInPlay::None);  // no ball while the match holds the game

    // Closing the board releases the hold, and the peer then opens its own board.
    board->close();
    EXPECT_FALSE(engine->inputHeldFor(InputHold::Match));
    ASSERT_TRUE(WaitFor([&] { return peer->windows().boardWindow() != nullptr; }));
}

TEST_F(WiredNetwork, TheAcceptEntryStoresTheSettingAndGatesTheMatchEntry) {
    QAction* acceptMatches = window->action("mnuTaisenAccept");
    QAction* taisen = window->action("mnuTaisen");
    // Unchecking the accept entry stores "0" and disables the match entry.
    acceptMatches->trigger();
    EXPECT_FALSE(acceptMatches->isChecked());
    EXPECT_FALSE(taisen->isEnabled());
    EXPECT_EQ(settings->text(setting::AcceptMatches), "0");
    // Not accepting: a search gets no answer.
    peer->windows().openOpponentDialog();
    peer->session().search({OpponentRow(ParseDotted(kAddressA)->padded(), "wired     ")});
    QTest::qWait(200);
    // After 200 ms the peer's list of found opponents is still empty.
    EXPECT_EQ(peer->windows().opponentWindow()->found()->count(), 0);

    // Checking it again stores "1" and enables the match entry, which then opens the window for
    // choosing an opponent.
    acceptMatches->trigger();
    EXPECT_TRUE(acceptMatches->isChecked());
    EXPECT_TRUE(taisen->isEnabled());
    EXPECT_EQ(settings->text(setting::AcceptMatches), "1");
    taisen->trigger();
    ASSERT_TRUE(WaitFor([&] { return open("frmTsushin") != nullptr; }));
    EXPECT_EQ(open("frmTsushin")->windowTitle(), QStringLiteral("対戦相手を決める"));
    open("frmTsushin")->close();
}

// The accept choice that cannot be stored is told, and the choice still takes effect for this run.
TEST_F(WiredNetwork, AnAcceptChoiceThatCannotBeStoredIsTold) {
    // A folder in the settings file's place: nothing can be written there.
    std::filesystem::remove(settings->path());
    std::filesystem::create_directory(settings->path());
    // The script answers the single message box with Ok and records its title and text, joined by
    // a bar, into seen.
    zephron::testing::ModalScript script;
    std::string seen;
    script.then(zephron::testing::ModalScript::answer(&seen, QMessageBox::Ok));
    window->action("mnuTaisenAccept")->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(seen, "対戦受付|対戦受付の設定を保存できませんでした\n次回の起動時は前の設定のままになります");
    // The entry started checked in SetUp, so the trigger flipped it even though the write failed.
    EXPECT_FALSE(window->action("mnuTaisenAccept")->isChecked());
    // Removes the now-empty directory, so the settings path is simply missing again.
    std::filesystem::remove(settings->path());
}

}  // namespace
