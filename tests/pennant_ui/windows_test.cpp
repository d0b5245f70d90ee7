// The pennant windows on Qt's offscreen platform, driven by the models and a virtual clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QRadioButton>
#include <QTest>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/virtual_clock.h"
#include "pennant/model/pennant_rules.h"
#include "pennant/model/pennant_session.h"
#include "pennant/ui/handy_window.h"
#include "pennant/ui/legue_window.h"
#include "pennant/ui/list_windows.h"
#include "pennant/ui/lkojin_window.h"
#include "pennant/ui/lmain_window.h"
#include "pennant/ui/lsub_window.h"
#include "pennant/ui/settei_window.h"
#include "pennant_fixture.h"
#include "players/model/player_file.h"

namespace zephron::pennant {
namespace {

using testing::SampleHeader;
using testing::TempFolder;

// Player 2 has handicap 0 and player 3 has handicap 20. The fixed seed makes every lottery
// repeatable. The virtual clock moves window timers only when a test advances it or runs it until
// a condition holds, so timed sequences take no real time.
class PennantWindowsTest : public ::testing::Test {
  protected:
    TempFolder folder;
    std::string pennantPath = folder.file("ZEPHRON.SAV");
    std::string playerPath = folder.file("PLAYER.DAT");
    core::RecordingPrompter prompter;
    core::SeededRandom random{11};
    core::VirtualClock clock;

    void SetUp() override {
        ASSERT_TRUE(players::CreatePlayerFile(playerPath));
        ASSERT_TRUE(players::WritePlayerSlot(playerPath, 2, {' ', 2, "太郎", "", 0}));
        ASSERT_TRUE(players::WritePlayerSlot(playerPath, 3, {' ', 3, "花子", "", 20}));
    }

    void create(const PennantHeader& h) {
        // The second figure of each pair matches the handicap written in SetUp. When one test
        // calls this twice, the second call writes a new pennant at the same path and is then
        // followed by a refresh.
        ASSERT_TRUE(PennantStore(pennantPath).CreatePennant(h, {{2, 0}, {3, 20}}));
    }

    // Player and level come from the match's current entry, so the game belongs to whoever's turn
    // it is. The score is 11 times the per-ball value: 30 gives 330, the figure the match window
    // test expects.
    static PlayedGame gameOf(const PennantMatch& match, int each) {
        PlayedGame g;
        g.playerCode = match.currentEntry()->playerCode;
        g.level = match.currentEntry()->levelValue();
        g.ballPoints.fill(each);
        g.score = each * 11;
        g.date = "20261213";
        return g;
    }

    // One match through the session, the lottery settled without its window.
    void playMatch(PennantSession& session, int first, int second) {
        // The two rows are settled directly, without a SetteiWindow. This assumes two
        // participants, since only rows 0 and 1 are settled.
        auto lottery = session.newLottery();
        lottery->setUp();
        for (int row = 0; row < 2; ++row)
            lottery->settleRow(row);
        PennantMatch* match = session.playBall(*lottery, "20261213");
        ASSERT_NE(match, nullptr);
        // The first value goes to whoever bats first after the lottery, which need not be player
        // 2.
        match->gameFinished(gameOf(*match, first));
        match->gameFinished(gameOf(*match, second));
        session.closeMatch();
    }
};

TEST_F(PennantWindowsTest, TheTextLotteryRunsRowByRowAndAsksForRedraws) {
    // The second argument gives each row one redraw here; the question says 残り1回. Later, 0 gives
    // none.
    create(SampleHeader(2, 1));
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    auto lottery = session.newLottery();
    // Each redraw question is answered No, so both rows keep their single redraw and the labels
    // show 1.
    prompter.nextAnswer = core::MessageAnswer::No;
    std::string memo;
    SetteiWindow::Hooks hooks;
    hooks.memoReady = [&memo](const std::string& text) { memo = text; };
    SetteiWindow window(*lottery, session.state(), {}, clock, prompter, hooks);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("打順・レベルの設定"));
    window.start();
    // After 2000 virtual milliseconds the lottery is still running, so both buttons stay disabled
    // until it finishes.
    clock.advance(2000);
    EXPECT_FALSE(window.playBallButton()->isEnabled());
    EXPECT_FALSE(window.memoButton()->isEnabled());
    ASSERT_TRUE(clock.runUntil([&] { return window.finished(); }));
    EXPECT_TRUE(window.playBallButton()->isEnabled());
    EXPECT_TRUE(window.memoButton()->isEnabled());
    // There is one question per row, and there are two participants.
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(window.levelBox(row)->currentText().toStdString(), LotteryLevelText(lottery->levelOf(row)));
        EXPECT_EQ(window.redrawsLabel(row)->text(), QStringLiteral("1"));
        EXPECT_EQ(window.stepsLabel(row)->text(), QStringLiteral("0"));
        EXPECT_TRUE(window.nameBox(row)->isEnabled());
        EXPECT_EQ(prompter.shown[static_cast<std::size_t>(row)].title, "再抽選しますか？");
        EXPECT_EQ(prompter.shown[static_cast<std::size_t>(row)].text, lottery->redrawQuestion(row));
    }
    EXPECT_NE(prompter.shown[0].text.find("再抽選しますか？（残り1回）"), std::string::npos);
    // A third row exists in the window but stays disabled with only two players.
    EXPECT_FALSE(window.nameBox(2)->isEnabled());
    // This pennant has no level handicap, so the corrections label is never shown.
    EXPECT_FALSE(window.correctionsLabel()->isVisibleTo(&window));
    // rfind from position 0 tests for a prefix: the memo must start with 第1試合分 and a line break.
    EXPECT_EQ(memo.rfind("第1試合分\n", 0), 0u);

    // Choosing the other row's player in row 0 swaps the rows.
    const int before = lottery->rows()[0].participant;
    // Participant indices are 0 or 1, so 1 − before is the other player. Qt emits activated only
    // on a user's choice, not on setCurrentIndex, so the test emits it by hand.
    window.nameBox(0)->setCurrentIndex(1 - before);
    emit window.nameBox(0)->activated(1 - before);
    EXPECT_EQ(lottery->rows()[0].participant, 1 - before);
    EXPECT_EQ(lottery->rows()[1].participant, before);
    // The other row's box follows the swap and shows the player row 0 gave up.
    EXPECT_EQ(window.nameBox(1)->currentIndex(), before);
}

TEST_F(PennantWindowsTest, ARedrawSpinsAgainAndLowersTheRedrawsLeft) {
    create(SampleHeader(2, 1));
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    auto lottery = session.newLottery();
    // Each question is answered Yes.
    prompter.nextAnswer = core::MessageAnswer::Yes;
    SetteiWindow window(*lottery, session.state(), {}, clock, prompter, {});
    window.start();
    ASSERT_TRUE(clock.runUntil([&] { return window.finished(); }));
    // Each row redraws once and is then out of redraws: no further question.
    EXPECT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(window.redrawsLabel(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(window.redrawsLabel(1)->text(), QStringLiteral("0"));
}

TEST_F(PennantWindowsTest, EveryoneTheSameAndManualLevelsNeedNoQuestions) {
    PennantHeader same = SampleHeader(2, 3);
    // levelSplit '0' gives everyone the same level. There is nothing to redraw, so the three
    // redraws in the header are never offered and the label reads ---.
    same.levelSplit = '0';
    create(same);
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    auto lottery = session.newLottery();
    SetteiWindow window(*lottery, session.state(), {}, clock, prompter, {});
    window.start();
    ASSERT_TRUE(clock.runUntil([&] { return window.finished(); }));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(window.redrawsLabel(0)->text(), QStringLiteral("---"));
    EXPECT_EQ(window.levelBox(0)->currentText(), window.levelBox(1)->currentText());
    EXPECT_FALSE(window.levelBox(0)->isEnabled());

    PennantHeader manual = SampleHeader(2);
    // levelMode '1' means levels are set by hand. The lottery finishes within 5 virtual
    // milliseconds, and only the two participants' level boxes are enabled.
    manual.levelMode = '1';
    create(manual);
    ASSERT_TRUE(session.refresh());
    auto byHand = session.newLottery();
    SetteiWindow second(*byHand, session.state(), {}, clock, prompter, {});
    second.start();
    clock.advance(5);
    EXPECT_TRUE(second.finished());
    EXPECT_TRUE(second.levelBox(0)->isEnabled());
    EXPECT_TRUE(second.levelBox(1)->isEnabled());
    EXPECT_FALSE(second.levelBox(2)->isEnabled());
    // Index 9 is level 10, so the index is the level minus one. activated is again emitted by
    // hand.
    second.levelBox(1)->setCurrentIndex(9);
    emit second.levelBox(1)->activated(9);
    EXPECT_EQ(byHand->levelOf(1), 10);
}

// Runs the open reel until its buttons are enabled, presses one and runs until it has closed.
void PressOnReel(core::VirtualClock& clock, SetteiWindow& window, bool shortForm) {
    // The reel's buttons wake only after its opening has run on the virtual clock.
    ASSERT_TRUE(clock.runUntil(
        [&] { return window.reelWindow() && window.reelWindow()->stopButton()->isEnabled(); }));
    ReelWindow* reel = window.reelWindow();
    EXPECT_TRUE(reel->isVisible());
    QTest::mouseClick(shortForm ? reel->shortButton() : reel->stopButton(), Qt::LeftButton);
    // Both buttons are disabled straight after one press, so a second press cannot count.
    EXPECT_FALSE(reel->stopButton()->isEnabled());
    EXPECT_FALSE(reel->shortButton()->isEnabled());
    ASSERT_TRUE(clock.runUntil([&] { return !reel->isVisible(); }));
    // Pending deferred deletions are flushed, so any deleteLater on the closed reel takes effect
    // before the next reel is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PennantWindowsTest, TheGraphicalLotteryDrawsEachRowOnTheReel) {
    PennantHeader h = SampleHeader(2, 1);
    // lotteryDisplay '1' draws each row on the reel window instead of in text. The settings store
    // gives the reel a place to save its position.
    h.lotteryDisplay = '1';
    create(h);
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    auto lottery = session.newLottery();
    prompter.nextAnswer = core::MessageAnswer::No;
    core::Settings settings(folder.path(), "1.0");
    SetteiWindow::Hooks hooks;
    hooks.settings = &settings;
    SetteiWindow window(*lottery, session.state(), {}, clock, prompter, hooks);
    window.show();
    window.start();
    ASSERT_TRUE(clock.runUntil([&] { return window.reelWindow() != nullptr; }));
    ReelWindow* reel = window.reelWindow();
    EXPECT_EQ(reel->windowTitle(), QStringLiteral("レベルを決めます"));
    // The reel has no close button and is application modal, so it can only end through its own
    // buttons.
    EXPECT_FALSE(reel->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(reel->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(reel->stopButton()->isEnabled());
    EXPECT_FALSE(reel->correctingLabel()->isVisible());
    EXPECT_EQ(reel->stopButton()->text(), QStringLiteral("ストップ"));
    EXPECT_EQ(reel->shortButton()->text(), QStringLiteral("短縮"));
    // The reel's name label must contain the name of the player in row 0.
    const std::string first =
        lottery->participants()[static_cast<std::size_t>(lottery->rows()[0].participant)].name;
    EXPECT_NE(reel->findChild<QLabel*>(QStringLiteral("lblName"))->text().toStdString().find(first),
              std::string::npos);
    // In pixels, 300 × 15 = 4500 twips and 120 × 15 = 1800 twips, the values checked at the end.
    reel->move(300, 120);

    for (int row = 0; row < 2; ++row) {
        // Row 0 stops the reel with the stop button and row 1 with the short form, so both ways
        // are covered.
        PressOnReel(clock, window, row == 1);
        // The row takes the reel's level; the question comes once the reel has gone.
        ASSERT_TRUE(
            clock.runUntil([&] { return prompter.shown.size() == static_cast<std::size_t>(row + 1); }));
        EXPECT_EQ(prompter.shown.back().title, "再抽選しますか？");
        EXPECT_EQ(window.levelBox(row)->currentText().toStdString(), LotteryLevelText(lottery->levelOf(row)));
        EXPECT_TRUE(window.stepsLabel(row)->text().isEmpty());  // corrections inactive: left alone
    }
    ASSERT_TRUE(clock.runUntil([&] { return window.finished(); }));
    EXPECT_TRUE(window.playBallButton()->isEnabled());
    // The place the reel had is kept for the next draw (in twips).
    EXPECT_EQ(settings.text(core::setting::LotteryLeft), "4500");
    EXPECT_EQ(settings.text(core::setting::LotteryTop), "1800");
}

TEST_F(PennantWindowsTest, AGraphicalRedrawOpensANewReelUntilNoneAreLeft) {
    PennantHeader h = SampleHeader(2, 1);
    h.lotteryDisplay = '1';
    create(h);
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    auto lottery = session.newLottery();
    prompter.nextAnswer = core::MessageAnswer::Yes;
    SetteiWindow window(*lottery, session.state(), {}, clock, prompter, {});
    window.show();
    window.start();
    for (int row = 0; row < 2; ++row) {
        // Each Yes opens a second reel for the same row.
        PressOnReel(clock, window, false);
        ASSERT_TRUE(
            clock.runUntil([&] { return prompter.shown.size() == static_cast<std::size_t>(2 * row + 1); }));
        EXPECT_EQ(prompter.shown.back().title, "再抽選しますか？");
        // Yes: a second reel for the same row; then no redraws are left and the row is told.
        PressOnReel(clock, window, true);
        ASSERT_TRUE(
            clock.runUntil([&] { return prompter.shown.size() == static_cast<std::size_t>(2 * row + 2); }));
        EXPECT_EQ(prompter.shown.back().title, "再抽選出来ません");
        EXPECT_EQ(prompter.shown.back().text, lottery->noRedrawMessage(row));
        EXPECT_EQ(window.redrawsLabel(row)->text(), QStringLiteral("0"));
    }
    ASSERT_TRUE(clock.runUntil([&] { return window.finished(); }));
    // Two messages per row: the redraw question and then the notice that none are left.
    EXPECT_EQ(prompter.shown.size(), 4u);
}

TEST_F(PennantWindowsTest, TheReelShowsTheCorrectionAndRowsWithoutRedrawsAreTold) {
    // The header has no redraws, the level handicap on, correction width '0' and the graphical
    // reel. Match 1 is played first so the standings can drive corrections for match 2. Clearing
    // shown drops any messages from that match.
    PennantHeader h = SampleHeader(2, 0);
    h.levelHandicapOn = '1';
    h.correctionWidth = '0';
    h.lotteryDisplay = '1';
    create(h);
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    playMatch(session, 10, 1);
    ASSERT_TRUE(session.refresh());
    auto lottery = session.newLottery();
    prompter.shown.clear();
    SetteiWindow window(*lottery, session.state(), {}, clock, prompter, {});
    window.show();
    window.start();
    for (int row = 0; row < 2; ++row) {
        ASSERT_TRUE(clock.runUntil([&] { return window.reelWindow() != nullptr; }));
        EXPECT_TRUE(lottery->correctionsActive());
        // The reel shows a copy of the row's percentage.
        EXPECT_EQ(window.reelWindow()->percentLabel()->text(), window.percentLabel(row)->text());
        EXPECT_FALSE(window.percentLabel(row)->text().isEmpty());
        // Starting at 99 proves the decided signal actually fired, since the steps it reports
        // replace this value.
        int applied = 99;
        QObject::connect(window.reelWindow(), &ReelWindow::decided, [&](int, int steps) { applied = steps; });
        PressOnReel(clock, window, row == 0);
        ASSERT_TRUE(
            clock.runUntil([&] { return prompter.shown.size() == static_cast<std::size_t>(row + 1); }));
        EXPECT_EQ(prompter.shown.back().title, "再抽選出来ません");
        // The no-redraw notice carries the information icon and is system modal.
        EXPECT_EQ(prompter.shown.back().icon, core::MessageIcon::Information);
        EXPECT_TRUE(prompter.shown.back().systemModal);
        EXPECT_EQ(prompter.shown.back().text, lottery->noRedrawMessage(row));
        EXPECT_EQ(window.stepsLabel(row)->text(), QString::number(applied));
        // The steps the reel reported are stored in the lottery row and shown in the row's label.
        EXPECT_EQ(lottery->rows()[static_cast<std::size_t>(row)].appliedSteps, applied);
    }
    ASSERT_TRUE(clock.runUntil([&] { return window.finished(); }));
}

TEST_F(PennantWindowsTest, TheMainWindowShowsCountersButtonsAndTheChampion) {
    PennantHeader h = SampleHeader(2);
    // titlePointsOn '0' turns the title point column into --- for every row.
    h.titlePointsOn = '0';
    create(h);
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    LMainWindow window({});
    window.render(session.overview(), session.state().header);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ペナントモード メインウィンドウ"));
    // Before any match: the next button offers match 1, results and skip are disabled, and the
    // handicap button is hidden.
    EXPECT_EQ(window.button("cmdNext")->text(), QStringLiteral("第1試合を開始"));
    EXPECT_TRUE(window.button("cmdNext")->isEnabled());
    EXPECT_FALSE(window.button("cmdResults")->isEnabled());
    EXPECT_FALSE(window.button("cmdSkip")->isEnabled());
    EXPECT_FALSE(window.button("cmdHandy")->isVisibleTo(&window));
    // The standings grid always numbers ten rows, 1 to 10, even with two players; the rows past
    // the players have empty names.
    EXPECT_EQ(window.cell(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(window.cell(9, 0)->text(), QStringLiteral("10"));
    EXPECT_TRUE(window.cell(2, 1)->text().isEmpty());
    EXPECT_EQ(window.cell(0, 11)->text(), QStringLiteral("---"));  // タポ with title points off

    // Match 1: the first batter scores 50 per ball, the second 20.
    playMatch(session, 50, 20);
    window.render(session.overview(), session.state().header);
    EXPECT_EQ(window.counter(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(window.counter(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(window.counter(2)->text(), QStringLiteral("1"));
    EXPECT_EQ(window.counter(3)->text(), QStringLiteral("1"));
    EXPECT_EQ(window.button("cmdNext")->text(), QStringLiteral("第2試合を開始"));
    EXPECT_TRUE(window.button("cmdResults")->isEnabled());
    // The winner of match 1 leads with 10 win points and 9 hits in 10 balls (the chance ball's
    // 50 counts half: a weak hit): "900"; the loser's weak hits make "000".
    EXPECT_EQ(window.cell(0, 5)->text(), QStringLiteral("10"));
    EXPECT_EQ(window.cell(0, 7)->text(), QStringLiteral("900"));
    EXPECT_EQ(window.cell(1, 7)->text(), QStringLiteral("000"));

    // The second match ends the two-match pennant. After it, the next button is disabled, the
    // handicap button appears, skip disappears, the champion's name turns blue, the runner-up's
    // red, and the champion message uses the name in row 0.
    playMatch(session, 60, 10);
    ASSERT_TRUE(session.overview().over);
    window.render(session.overview(), session.state().header);
    EXPECT_FALSE(window.button("cmdNext")->isEnabled());
    EXPECT_TRUE(window.button("cmdHandy")->isVisibleTo(&window));
    EXPECT_FALSE(window.button("cmdSkip")->isVisibleTo(&window));
    EXPECT_NE(window.cell(0, 1)->styleSheet().indexOf(QStringLiteral("#0000ff")), -1);
    EXPECT_NE(window.cell(1, 1)->styleSheet().indexOf(QStringLiteral("#ff0000")), -1);
    EXPECT_EQ(session.overview().champion, window.cell(0, 1)->text().toStdString() + "さんの優勝です");
}

TEST_F(PennantWindowsTest, TheMatchWindowFollowsTheTurnsAndTheLiveRanking) {
    create(SampleHeader(1));
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    auto lottery = session.newLottery();
    // Only setUp is called, without settling the rows, before playBall starts the match.
    lottery->setUp();
    PennantMatch* match = session.playBall(*lottery, "20261213");
    ASSERT_NE(match, nullptr);
    // The two callbacks are empty; this test uses no button that needs them.
    LSubWindow window([] {}, [] {});
    window.render(*match, session.players());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ペナントモードサブウィンドウ"));
    EXPECT_EQ(window.title()->text(), QStringLiteral("第1試合"));
    const std::string first = session.players().nameOf(match->currentEntry()->playerCode);
    EXPECT_EQ(window.player()->text().toStdString(), first);
    EXPECT_EQ(window.level()->text().toStdString(), LevelTextFullWidth(match->currentEntry()->levelValue()));
    EXPECT_TRUE(window.skipButton()->isEnabled());
    EXPECT_EQ(window.battingCell(0, 1)->text().toStdString(), first);
    EXPECT_FALSE(window.battingCell(2, 1)->isVisibleTo(&window));
    EXPECT_TRUE(window.rankName(0)->isVisibleTo(&window));
    EXPECT_FALSE(window.rankName(2)->isVisibleTo(&window));
    EXPECT_NE(window.rankName(0)->styleSheet().indexOf(QStringLiteral("#c0ffff")), -1);  // 0xFFFFC0

    match->gameFinished(gameOf(*match, 30));
    // The second player's running score of 45 is fed in mid-game, so the live ranking can show the
    // gap.
    match->ballCounted(45, 9);
    window.render(*match, session.players());
    // The second player trails the first by 330 − 45 points, within reach.
    EXPECT_EQ(window.rankDifference(0)->text(), QStringLiteral("285"));
    EXPECT_TRUE(window.rankDifference(0)->isVisibleTo(&window));
    match->gameFinished(gameOf(*match, 10));
    window.render(*match, session.players());
    // After both games, skip is disabled. Row 0 ranks 1 with 330, and row 1 ranks 2 (10 × 11 =
    // 110).
    EXPECT_FALSE(window.skipButton()->isEnabled());
    EXPECT_EQ(window.battingCell(0, 4)->text(), QStringLiteral("1"));
    EXPECT_EQ(window.battingCell(0, 3)->text(), QStringLiteral("330"));
    EXPECT_EQ(window.battingCell(1, 4)->text(), QStringLiteral("2"));
    // Closing the window by its frame is refused.
    window.show();
    // close() is refused while the match is open, so the window stays visible.
    window.close();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PennantWindowsTest, TheListsNameTheirButtonAfterTheChosenMatch) {
    // Each entry pairs a match number with its list line, and the button takes its number from the
    // chosen pair.
    SkipWindow skip({{2, "   2|2026/12/13|     3|太郎"}, {4, "   4|2026/12/14|    10|花子"}});
    EXPECT_EQ(skip.windowTitle(), QStringLiteral("スキップされた試合の選択"));
    EXPECT_EQ(skip.actButton()->text(), QStringLiteral("第---試合を開始"));
    EXPECT_FALSE(skip.actButton()->isEnabled());
    // Shown, the list takes the focus and a current row of its own: still no line chosen.
    skip.show();
    // The focus event is sent straight to the list. It sets current row 0, but that does not count
    // as choosing a line.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(skip.list(), &focusIn);
    EXPECT_EQ(skip.list()->currentRow(), 0);
    EXPECT_EQ(skip.actButton()->text(), QStringLiteral("第---試合を開始"));
    EXPECT_FALSE(skip.actButton()->isEnabled());
    skip.list()->setCurrentRow(1);
    EXPECT_EQ(skip.actButton()->text(), QStringLiteral("第4試合を開始"));
    skip.actButton()->click();
    // Clicking the button stores the chosen match number, 4, for the caller.
    EXPECT_EQ(skip.chosenMatch(), 4);

    // Results entries carry a match number, a date and a list line. The same rule holds: focus
    // alone chooses nothing.
    EndGameWindow results({{7, "20261213", "   7|2026/12/13|..."}});
    EXPECT_EQ(results.actButton()->text(), QStringLiteral("第---試合を見る"));
    results.show();
    QApplication::sendEvent(results.list(), &focusIn);
    EXPECT_FALSE(results.actButton()->isEnabled());
    results.list()->setCurrentRow(0);
    EXPECT_EQ(results.actButton()->text(), QStringLiteral("第7試合を見る"));

    // This is a played entry for player 2 at level 10 with one hit. The average cell reads 1 of 10
    // balls times 1000 → 100.
    PennantEntry e = testing::NewMatchEntry(7, 2, 10);
    e.played = '*';
    e.score = 120;
    e.rank = '1';
    e.hits = '1';
    PlayerDirectory players;
    players.names[2] = "太郎";
    KekkaWindow kekka(7, {e}, players);
    EXPECT_EQ(kekka.title()->text(), QStringLiteral("第7試合"));
    EXPECT_EQ(kekka.cell(0, 0)->text(), QStringLiteral("太郎"));
    EXPECT_EQ(kekka.cell(0, 1)->text(), QStringLiteral("10"));
    EXPECT_EQ(kekka.cell(0, 5)->text(), QStringLiteral("100"));
}

TEST_F(PennantWindowsTest, TheSettingsWindowForwardsChoicesAndShowsWarnings) {
    // Two players and five levels are offered. The handicap option and the redraw box wake only
    // when levels are split, which the click on optFuriwake_1 selects; it also checks handicap on.
    LeagueSetup model = LeagueSetup::ForNew({{2, "太郎"}, {3, "花子"}}, {1, 2, 3, 4, 5}, 0);
    LegueWindow window(model, {}, prompter, {});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ペナントモード設定"));
    auto* split = window.findChild<QRadioButton*>(QStringLiteral("optFuriwake_1"));
    auto* handicapOn = window.findChild<QRadioButton*>(QStringLiteral("optHandy_0"));
    ASSERT_NE(split, nullptr);
    ASSERT_NE(handicapOn, nullptr);
    EXPECT_FALSE(handicapOn->isEnabled());
    EXPECT_FALSE(window.redrawBox()->isEnabled());
    split->click();
    EXPECT_TRUE(handicapOn->isEnabled());
    EXPECT_TRUE(handicapOn->isChecked());
    EXPECT_TRUE(window.redrawBox()->isEnabled());
    EXPECT_EQ(window.commentList()->item(0)->text(), QStringLiteral("komento.txtがありません"));
    EXPECT_FALSE(window.findChild<QRadioButton*>(QStringLiteral("optFreeHandy_0"))->isEnabled());
    // All five offered levels start selected.
    EXPECT_EQ(window.levelList()->selectedItems().size(), 5);

    // OK with no player chosen shows the message and produces no result.
    window.okButton()->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "参加プレーヤーを選んでください");
    EXPECT_FALSE(window.result());

    window.playerList()->item(1)->setSelected(true);
    // Index 2 is three matches, and the split chosen above comes through as levelSplit '1'.
    window.matchBox()->setCurrentIndex(2);
    window.okButton()->click();
    ASSERT_TRUE(window.result());
    EXPECT_EQ(window.result()->participantCodes, std::vector<int>{3});
    EXPECT_EQ(window.result()->header.matchCount, 3);
    EXPECT_EQ(window.result()->header.levelSplit, '1');
}

TEST_F(PennantWindowsTest, TheHandicapDialogProposesChecksAndWritesThePlayerFile) {
    Standings standings;
    StandingRow taro;
    taro.playerCode = 2;
    // Two matches are played.
    taro.runsBattedIn = 900;  // 450 a match
    StandingRow hanako;
    hanako.playerCode = 3;
    hanako.rosterPosition = 1;
    hanako.runsBattedIn = 500;  // 250 a match, less her handicap of 20
    standings.rows = {taro, hanako};
    const PlayerDirectory players = ReadPlayerDirectory(playerPath);
    HandicapModel model(standings, 2, players, prompter);
    HandyWindow window(model, playerPath, {});
    // 900 / 2 = 450. For 花子, 500 / 2 = 250, less 20 = 230. The proposal gives the leader 0 and her
    // the gap, 450 − 230 = 220. A third box stays hidden with two players.
    EXPECT_EQ(window.averageLabel(0)->text(), QStringLiteral("450"));
    EXPECT_EQ(window.averageLabel(1)->text(), QStringLiteral("230"));
    EXPECT_EQ(window.box(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(window.box(1)->text(), QStringLiteral("220"));
    EXPECT_FALSE(window.box(2)->isVisibleTo(&window));

    // Letters are refused; a fifth digit only over a selection.
    window.box(1)->setFocus();
    // Cursor position 3 is the end of "220", so 5 is appended.
    window.box(1)->setCursorPosition(3);
    QTest::keyClick(window.box(1), Qt::Key_A);
    QTest::keyClick(window.box(1), Qt::Key_5);
    EXPECT_EQ(window.box(1)->text(), QStringLiteral("2205"));
    QTest::keyClick(window.box(1), Qt::Key_7);
    EXPECT_EQ(window.box(1)->text(), QStringLiteral("2205"));

    // Out of range: the dialog stays and nothing is written.
    prompter.nextAnswer = core::MessageAnswer::Yes;
    window.changeButton()->click();
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, "設定できるハンデは0～1000の範囲です");
    EXPECT_EQ(ReadPlayerDirectory(playerPath).handicaps.at(3), 20);

    // 220 is in range: the dialog is accepted, player 3's handicap becomes 220 and player 2 keeps
    // 0.
    window.box(1)->setText(QStringLiteral("220"));
    window.changeButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.shown.back().text, "プレーヤーのハンデを変更しました");
    EXPECT_EQ(ReadPlayerDirectory(playerPath).handicaps.at(3), 220);
    EXPECT_EQ(ReadPlayerDirectory(playerPath).handicaps.at(2), 0);
}

TEST_F(PennantWindowsTest, ThePerPlayerWindowShowsTheChosenPlayer) {
    Standings standings;
    standings.levels[2].games[4] = 2;
    standings.levels[2].wins[4] = 1;
    standings.levels[3].games[4] = 1;
    PennantHeader header;
    std::vector<int> asked;
    // The window asks the callback for the first player as soon as it is built, and again on every
    // change of the player box.
    LKojinWindow window({{2, "太郎"}, {3, "花子"}}, [&](int code) {
        asked.push_back(code);
        return KojinFor(standings, header, code, std::nullopt);
    });
    EXPECT_EQ(window.windowTitle(), QStringLiteral("個人データの表示"));
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(window.cell(3, 0)->text(), QStringLiteral("2"));
    // Player 2 has 1 win in 2 games: 1/2 × 1000 → 500. Cells without games show -- and the
    // correction label shows dashes.
    EXPECT_EQ(window.cell(3, 3)->text(), QStringLiteral("500"));
    EXPECT_EQ(window.cell(0, 0)->text(), QStringLiteral("--"));
    EXPECT_EQ(window.correctionLabel()->text(), QStringLiteral("------"));
    EXPECT_FALSE(window.crownLabel()->isVisibleTo(&window));
    window.playerBox()->setCurrentIndex(1);
    EXPECT_EQ(asked.back(), 3);
    EXPECT_EQ(window.cell(3, 0)->text(), QStringLiteral("1"));
}

// "三 冠 王" blinks in its own room: nothing below it moves.
TEST_F(PennantWindowsTest, TheBlinkingCrownMovesNothing) {
    // The crown is the only thing this view sets.
    LKojinWindow window({{2, "太郎"}}, [](int) {
        KojinView view;
        view.crown = "三 冠 王";
        view.crownIsPositive = true;
        return view;
    });
    window.show();
    QPushButton* close = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("閉じる"))
            close = b;
    }
    ASSERT_NE(close, nullptr);
    // Events are processed so the layout is settled before the button's place is measured.
    QApplication::processEvents();
    ASSERT_TRUE(window.crownLabel()->isVisible());
    const QPoint before = close->mapTo(&window, QPoint(0, 0));
    // This waits in real time, up to 5 seconds, because the crown's blink does not run on the
    // virtual clock. The button's position is then compared once the crown is hidden.
    QTRY_VERIFY_WITH_TIMEOUT(!window.crownLabel()->isVisible(), 5000);
    QApplication::processEvents();
    EXPECT_EQ(close->mapTo(&window, QPoint(0, 0)), before);
}

}  // namespace
}  // namespace zephron::pennant
