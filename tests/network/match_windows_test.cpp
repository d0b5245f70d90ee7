// Two programs' match stations on 127.0.0.1 and 127.0.0.2 with real sockets, driven through
// their windows on Qt's offscreen platform; the answer count-down runs on a virtual clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/binary_io.h"
#include "core/virtual_clock.h"
#include "loopback.h"
#include "network/ui/match_station.h"

using namespace zephron::network;
using namespace zephron::network::test;
namespace core = zephron::core;

namespace {

// The game as the match sees it.
struct FakeGame final : MatchGame {
    // Records every call the station makes on the game, so tests can check input holding and the
    // stored accepting choice.
    explicit FakeGame(std::string name) : player(std::move(name)) {}
    bool ballInPlay() override { return ball; }
    void holdInput() override { held = true; }
    void releaseInput() override { held = false; }
    std::string playerName() override { return player; }
    void storeAccepting(bool on) override { stored = on; }
    std::string player;
    bool ball = false;
    bool held = false;
    std::optional<bool> stored;
};

// One running program: a folder, the game, the station; the kinds of the datagrams it received.
struct Program {
    // Each program gets its own folder, named after its address and port, and emptied first so
    // that no earlier opponent file is read. The receiver is replaced so that each datagram's
    // six-byte kind is recorded; it must still forward the datagram to the session, or the session
    // would never see it.
    Program(const char* address, quint16 port, std::string player, core::VirtualClock& clock)
        : folder(std::filesystem::temp_directory_path() /
                 ("zephron_match_" + std::string(address) + "_" + std::to_string(port))),
          game(std::move(player)) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Made checkable so that its checked state can follow the accepting state.
        accept.setCheckable(true);
        station =
            std::make_unique<MatchStation>(game, prompter, clock, MatchEndpoint{ParseDotted(address), port},
                                           QString::fromStdString(folder.string()), nullptr, &accept, &match);
        station->link().setReceiver([this](std::string_view d, const Ipv4& from) {
            received.push_back(std::string(d.substr(0, 6)));
            station->session().received(d, from);
        });
        station->session().start(true);
    }
    ~Program() {
        // The station is destroyed before its folder is removed.
        station.reset();
        std::filesystem::remove_all(folder);
    }
    MatchWindows& windows() { return station->windows(); }
    MatchSession& session() { return station->session(); }
    // The text of the last message box, or empty if none was shown.
    std::string lastBox() const { return prompter.shown.empty() ? "" : prompter.shown.back().text; }

    std::filesystem::path folder;
    FakeGame game;
    core::RecordingPrompter prompter;
    QAction accept;
    QAction match;
    std::unique_ptr<MatchStation> station;
    std::vector<std::string> received;
};

template <class T>
T* child(QWidget* window, const char* name) {
    // Finds a child by object name; a null window gives null.
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

void click(QWidget* window, const char* button) {
    auto* b = child<QPushButton>(window, button);
    ASSERT_NE(b, nullptr) << button;
    // A fatal assertion here ends only this helper, not the calling test, so callers go on after a
    // failed click.
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
}

class MatchWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both programs use the same free port, each on its own loopback address.
        port = FreeLoopbackPort();
        ASSERT_NE(port, 0);
        a = std::make_unique<Program>(kAddressA, port, "あきら", clock);
        b = std::make_unique<Program>(kAddressB, port, "ビジター", clock);
        ASSERT_TRUE(a->session().accepting());
        ASSERT_TRUE(b->session().accepting());
    }

    // A lists B as "ともだち", searches it and finds it.
    void findB() {
        a->windows().openOpponentDialog();
        OpponentWindow* w = a->windows().opponentWindow();
        ASSERT_NE(w, nullptr);
        w->name()->setText(QStringLiteral("ともだち"));
        const char* octets[] = {"127", "0", "0", "2"};
        for (int i = 0; i < 4; ++i)
            w->ip(i)->setText(QString::fromLatin1(octets[i]));
        click(w, "cmdAdd");
        ASSERT_EQ(w->known()->count(), 1);
        // The address boxes are stored padded, and the boxes themselves are rewritten padded too,
        // e.g. "0" becomes "0  ".
        EXPECT_EQ(w->known()->item(0)->text(), QStringLiteral("127.0  .0  .2  |ともだち  "));
        EXPECT_EQ(w->ip(1)->text(), QStringLiteral("0  "));
        w->known()->item(0)->setSelected(true);
        click(w, "cmdSeach");
        // Replies come over real sockets, so the test polls until the row shows up.
        ASSERT_TRUE(WaitFor([&] { return w->found()->count() == 1; }));
        EXPECT_EQ(w->found()->item(0)->text(), QStringLiteral("127.0  .0  .2  |ともだち  "));
    }
    void requestB() {
        OpponentWindow* w = a->windows().opponentWindow();
        w->found()->item(0)->setSelected(true);
        click(w, "cmdReq");
        // The request button stays disabled until an answer comes back.
        EXPECT_FALSE(w->requestButton()->isEnabled());
    }
    bool waitForPrompt() {
        return WaitFor([&] { return b->windows().requestPrompt() != nullptr; });
    }

    // Declared before the programs, which hold references to it; the programs are destroyed first.
    core::VirtualClock clock;
    quint16 port = 0;
    std::unique_ptr<Program> a;
    std::unique_ptr<Program> b;
};

TEST_F(MatchWindowsTest, HeldRequestDeclinedByCountdownThenConditionsRefusedAndAcceptedFillBothBoards) {
    findB();

    // A request during one of B's balls waits for its end.
    b->game.ball = true;
    requestB();
    // The request travels over a real socket, so the test waits until B holds it.
    ASSERT_TRUE(WaitFor([&] { return b->session().state() == MatchState::RequestHeld; }));
    EXPECT_EQ(b->windows().requestPrompt(), nullptr);
    b->game.ball = false;
    // Called by hand, because no game loop runs here.
    b->session().ballSettled();
    RequestPromptWindow* prompt = b->windows().requestPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("対戦の申し込み"));
    EXPECT_EQ(prompt->label(0)->text(), QStringLiteral("あきら(127.0.0.1      )さん"));
    EXPECT_EQ(prompt->label(1)->text(), QStringLiteral("より対戦の申し込みが来ました。"));
    EXPECT_EQ(prompt->label(2)->text(), QStringLiteral("対戦を受けますか？"));
    EXPECT_EQ(prompt->label(3)->text(), QStringLiteral("残り15秒で自動的に断ります"));

    // Left alone, the prompt declines after fifteen seconds.
    clock.advance(1000);
    EXPECT_EQ(prompt->label(3)->text(), QStringLiteral("残り14秒で自動的に断ります"));
    // 1000 + 14000 ms makes the full 15 seconds, so the prompt declines by itself.
    clock.advance(14000);
    EXPECT_EQ(b->windows().requestPrompt(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return a->lastBox() == "対戦を断られました"; }));
    // The decline re-enables A's request button.
    EXPECT_TRUE(a->windows().opponentWindow()->requestButton()->isEnabled());
    EXPECT_EQ(b->session().state(), MatchState::Idle);

    // Asked again with no ball in play, B accepts and waits for the conditions.
    requestB();
    ASSERT_TRUE(waitForPrompt());
    // Accepting holds B's input at once and opens its wait box.
    click(b->windows().requestPrompt(), "cmdYes");
    EXPECT_TRUE(b->game.held);
    ASSERT_NE(b->windows().waitWindow(), nullptr);
    EXPECT_EQ(b->windows().waitWindow()->label(0)->text(), QStringLiteral("相手が対戦条件を決めるまで"));
    EXPECT_EQ(b->windows().waitWindow()->label(1)->text(), QStringLiteral("しばらくお待ち下さい"));
    ASSERT_TRUE(WaitFor([&] { return a->windows().conditionsWindow() != nullptr; }));
    EXPECT_EQ(a->prompter.shown.back().title, "対戦申し込み結果");
    EXPECT_EQ(a->lastBox(), "対戦が受け入れられました");

    // A's conditions: bats second, handicaps 100 and 200, 80 points, a message.
    ConditionsWindow* cond = a->windows().conditionsWindow();
    EXPECT_EQ(cond->windowTitle(), QStringLiteral("対戦条件の決定"));
    EXPECT_EQ(cond->seme()->currentText(), QStringLiteral("先攻"));
    EXPECT_EQ(cond->point()->currentText(), QStringLiteral("30"));
    EXPECT_EQ(cond->handy(0)->text(), QStringLiteral("0"));
    // Index 1 is the second order choice, so A bats second.
    cond->seme()->setCurrentIndex(1);
    cond->handy(0)->setText(QStringLiteral("100"));
    cond->handy(1)->setText(QStringLiteral("1001"));
    cond->point()->setCurrentText(QStringLiteral("80"));
    cond->komento()->setPlainText(QStringLiteral("  よろしく "));
    // Cleared so that only the datagrams of the next successful send are counted.
    b->received.clear();
    click(cond, "cmdOk");  // refused on the spot: the second handicap is out of range
    EXPECT_EQ(a->lastBox(), "設定できるハンデは0～1000の範囲です");
    // The rejected text stays in the box, and OK stays enabled for another try.
    EXPECT_EQ(cond->handy(1)->text(), QStringLiteral("1001"));
    EXPECT_TRUE(cond->ok()->isEnabled());
    cond->handy(1)->setText(QStringLiteral("200"));
    click(cond, "cmdOk");
    // While A waits for B's answer, OK and cancel are both disabled.
    EXPECT_FALSE(cond->ok()->isEnabled());
    EXPECT_FALSE(cond->cancel()->isEnabled());
    ASSERT_NE(a->windows().waitWindow(), nullptr);
    EXPECT_EQ(a->windows().waitWindow()->label(0)->text(), QStringLiteral("相手に対戦条件を確認しています"));
    ASSERT_TRUE(WaitFor([&] { return b->received.size() == 5; }));
    EXPECT_EQ(b->received, (std::vector<std::string>{"taisem", "taihd1", "taihd2", "taipp ", "taimsg"}));

    ConfirmConditionsWindow* confirm = b->windows().confirmationWindow();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(b->windows().waitWindow(), nullptr);
    // A bats second, so B bats first. B's own handicap is the 200 from A's second box, and A's is
    // the 100.
    EXPECT_EQ(confirm->seme(1)->text(), QStringLiteral("先攻"));  // あなた
    EXPECT_EQ(confirm->seme(2)->text(), QStringLiteral("後攻"));  // 相手
    EXPECT_EQ(confirm->handy(1)->text(), QStringLiteral("200"));
    EXPECT_EQ(confirm->handy(2)->text(), QStringLiteral("100"));
    EXPECT_EQ(confirm->point(1)->text(), QStringLiteral("80"));
    EXPECT_EQ(confirm->point(2)->text(), QStringLiteral("80"));
    EXPECT_EQ(confirm->komento()->toPlainText(), QStringLiteral("よろしく"));

    // B refuses with a reply; A may set the conditions again.
    confirm->komento()->setPlainText(QStringLiteral("ハンデが多すぎます"));
    click(confirm, "cmdNo");
    ASSERT_TRUE(WaitFor([&] { return a->lastBox() == "再度条件を設定して下さい"; }));
    // The refusal reply shows up in A's own message box.
    ASSERT_TRUE(
        WaitFor([&] { return cond->komento()->toPlainText() == QStringLiteral("ハンデが多すぎます"); }));
    EXPECT_TRUE(cond->ok()->isEnabled());
    // Refusing closes A's wait box and opens one on B.
    EXPECT_EQ(a->windows().waitWindow(), nullptr);
    ASSERT_NE(b->windows().waitWindow(), nullptr);

    cond->handy(1)->setText(QStringLiteral("50"));
    click(cond, "cmdOk");
    ASSERT_TRUE(WaitFor([&] { return b->windows().confirmationWindow() != nullptr; }));
    confirm = b->windows().confirmationWindow();
    // The confirmation may still show the old values until the new ones arrive, so the test waits
    // for the new handicap.
    ASSERT_TRUE(WaitFor([&] { return confirm->handy(1)->text() == QStringLiteral("50"); }));
    click(confirm, "cmdYes");

    // Both boards: the requester (A) bats second, so it is row 2 on both.
    ASSERT_NE(b->windows().boardWindow(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return a->windows().boardWindow() != nullptr; }));
    EXPECT_EQ(a->lastBox(), "対戦を始めます");
    EXPECT_EQ(a->windows().conditionsWindow(), nullptr);
    EXPECT_EQ(a->windows().opponentWindow(), nullptr);
    EXPECT_EQ(a->windows().waitWindow(), nullptr);
    const struct {
        BoardWindow* board;
        const char* firstName;
        const char* secondName;
    } boards[] = {{a->windows().boardWindow(), "ともだち", "あきら"},
                  {b->windows().boardWindow(), "ビジター", "あきら"}};
    for (const auto& c : boards) {
        EXPECT_EQ(c.board->windowTitle(), QStringLiteral("対戦結果"));
        EXPECT_EQ(c.board->name(1)->text(), QString::fromUtf8(c.firstName));
        EXPECT_EQ(c.board->name(2)->text(), QString::fromUtf8(c.secondName));
        EXPECT_EQ(c.board->handy(1)->text(), QStringLiteral("50"));
        EXPECT_EQ(c.board->handy(2)->text(), QStringLiteral("100"));
        EXPECT_EQ(c.board->points(1)->text(), QStringLiteral("80"));
        EXPECT_EQ(c.board->points(2)->text(), QStringLiteral("80"));
        // Cell 11 is the total, which equals the handicap; cells 1 to 10 stay empty.
        EXPECT_EQ(c.board->tensu(1, 11)->text(), QStringLiteral("50"));
        EXPECT_EQ(c.board->tensu(2, 11)->text(), QStringLiteral("100"));
        for (int i = 1; i <= 10; ++i)
            EXPECT_TRUE(c.board->tensu(1, i)->text().isEmpty() && c.board->tensu(2, i)->text().isEmpty());
    }

    // Closing the boards gives the menus and the ball start back.
    EXPECT_TRUE(a->game.held);
    EXPECT_TRUE(b->game.held);
    // Closing its board releases each side's input and puts its session back to idle.
    a->windows().boardWindow()->close();
    b->windows().boardWindow()->close();
    EXPECT_FALSE(a->game.held);
    EXPECT_FALSE(b->game.held);
    EXPECT_EQ(a->session().state(), MatchState::Idle);
    EXPECT_EQ(b->session().state(), MatchState::Idle);
}

TEST_F(MatchWindowsTest, StoppingTheMatchClosesTheOtherSidesConfirmation) {
    findB();
    requestB();
    ASSERT_TRUE(waitForPrompt());
    click(b->windows().requestPrompt(), "cmdYes");
    ASSERT_TRUE(WaitFor([&] { return a->windows().conditionsWindow() != nullptr; }));
    // Cancelling the conditions stops the match, so A releases its input and may request again.
    click(a->windows().conditionsWindow(), "cmdCancel");
    EXPECT_EQ(a->windows().conditionsWindow(), nullptr);
    EXPECT_FALSE(a->game.held);
    EXPECT_TRUE(a->windows().opponentWindow()->requestButton()->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return b->lastBox() == "相手が対戦を中断しました"; }));
    // B's wait box closes on the stop message.
    EXPECT_EQ(b->windows().waitWindow(), nullptr);
    EXPECT_FALSE(b->game.held);
}

TEST_F(MatchWindowsTest, OpponentDialogChecksAndDeletesWithSlotReuse) {
    a->windows().openOpponentDialog();
    OpponentWindow* w = a->windows().opponentWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("対戦相手を決める"));
    const auto add = [&](const char* name, std::array<const char*, 4> ip) {
        w->name()->setText(QString::fromUtf8(name));
        for (int i = 0; i < 4; ++i)
            w->ip(i)->setText(QString::fromUtf8(ip[i]));
        click(w, "cmdAdd");
    };
    // 256 is out of range for an octet.
    add("x", {"127", "0", "0", "256"});
    EXPECT_EQ(a->lastBox(), "ＩＰアドレスの値は０～２５５です");
    add("x", {"127", "0", "0", "1"});  // this program's own address
    EXPECT_EQ(a->lastBox(), "自分のＰＣのＩＰアドレスは設定できません");
    add("one", {"127", "0", "0", "5"});
    add("two", {"127", "0", "0", "6"});
    // The address is already listed under "one".
    add("dup", {"127", "0", "0", "5"});
    EXPECT_EQ(a->lastBox(), "ＩＰアドレスが重複しています");
    // Only the two valid rows were added, and adding leaves no row selected.
    ASSERT_EQ(w->known()->count(), 2);
    EXPECT_EQ(w->known()->selectedItems().size(), 0);

    click(w, "cmdDel");
    EXPECT_EQ(a->lastBox(), "削除するデータが選択されていません");
    w->known()->item(0)->setSelected(true);
    // The next box is answered Yes, which confirms the deletion.
    a->prompter.nextAnswer = core::MessageAnswer::Yes;
    click(w, "cmdDel");
    EXPECT_EQ(a->lastBox(), "1件のデータを削除します。よろしいですか？");
    ASSERT_EQ(w->known()->count(), 1);
    // Item 0, "one", is gone.
    EXPECT_EQ(w->known()->item(0)->text(), QStringLiteral("127.0  .0  .6  |two       "));
    add("three", {"127", "0", "0", "3"});
    core::Bytes bytes;
    ASSERT_TRUE(core::readFile((a->folder / "IPADRS.DAT").string(), bytes));
    // Each record is a leading '1', the name padded to ten characters and the padded address.
    // "three" comes before "two", in the place that "one" left.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "1three     127.0  .0  .3  1two       127.0  .0  .6  ");

    // A search needs at least one listed row selected.
    click(w, "cmdSeach");  // nothing selected after adding
    EXPECT_EQ(a->lastBox(), "問い合わせ先が選択されていません");
    // A request needs a found row selected.
    click(w, "cmdReq");
    EXPECT_EQ(a->lastBox(), "対戦相手が選択されていません");

    // Opening the dialog again reads the file and selects every row.
    w->close();
    a->windows().openOpponentDialog();
    w = a->windows().opponentWindow();
    ASSERT_EQ(w->known()->count(), 2);
    // Every row read back from the file starts out selected.
    EXPECT_EQ(w->known()->selectedItems().size(), 2);
}

TEST_F(MatchWindowsTest, AcceptingFollowsTheMenuAndAPortInUseTurnsItOff) {
    EXPECT_TRUE(a->accept.isChecked());
    EXPECT_TRUE(a->match.isEnabled());
    // Switching off unchecks the menu item, disables the match action and stores false.
    a->session().toggleAccepting();
    EXPECT_FALSE(a->accept.isChecked());
    EXPECT_FALSE(a->match.isEnabled());
    EXPECT_EQ(a->game.stored, false);
    a->windows().openOpponentDialog();
    // While accepting is off, the opponent dialog does not open.
    EXPECT_EQ(a->windows().opponentWindow(), nullptr);

    // Another program takes the port meanwhile.
    QUdpSocket other;
    // The socket binds A's address and port, so A's own bind fails.
    ASSERT_TRUE(other.bind(QHostAddress(QString::fromLatin1(kAddressA)), port));
    a->session().toggleAccepting();
    EXPECT_FALSE(a->accept.isChecked());
    EXPECT_EQ(a->prompter.shown.back().title, "通信エラー");
    // The failed attempt leaves the menu item unchecked and the stored choice at false.
    EXPECT_EQ(a->game.stored, false);
}

TEST_F(MatchWindowsTest, LeavingAHandicapBoxChecksIt) {
    a->windows().openConditions();
    ConditionsWindow* cond = a->windows().conditionsWindow();
    ASSERT_NE(cond, nullptr);
    // The window must be active for focus changes, and the checks they trigger, to happen on the
    // offscreen platform.
    cond->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cond));
    cond->handy(1)->setFocus();
    ASSERT_TRUE(WaitFor([&] { return cond->handy(1)->hasFocus(); }));
    cond->handy(1)->setText(QStringLiteral("1001"));
    // Leaving the box checks it. The text is kept and focus goes back to the box.
    cond->point()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return !a->prompter.shown.empty(); }));
    EXPECT_EQ(a->lastBox(), "設定できるハンデは0～1000の範囲です");
    EXPECT_EQ(cond->handy(1)->text(), QStringLiteral("1001"));
    EXPECT_TRUE(WaitFor([&] { return cond->handy(1)->hasFocus(); }));

    // The box still holds 1001, so leaving it again shows a second box.
    cond->handy(0)->setFocus();
    ASSERT_TRUE(WaitFor([&] { return a->prompter.shown.size() == 2; }));  // leaving 1001 again
    cond->handy(1)->setText(QStringLiteral("200"));
    cond->handy(0)->setFocus();
    cond->handy(0)->clear();
    // The box is empty, so the check asks for a number and resets the box to 0.
    QTest::keyClick(cond->handy(0), Qt::Key_Return);  // Enter moves on, which leaves the box
    ASSERT_TRUE(WaitFor([&] { return a->prompter.shown.size() == 3; }));
    EXPECT_EQ(a->lastBox(), "数値を入力してください");
    EXPECT_EQ(cond->handy(0)->text(), QStringLiteral("0"));
    // Only digits go in, four at most.
    cond->handy(1)->clear();
    // The box takes only digits, four at most, so "12a345" becomes "1234".
    QTest::keyClicks(cond->handy(1), QStringLiteral("12a345"));
    EXPECT_EQ(cond->handy(1)->text(), QStringLiteral("1234"));
}

}  // namespace
