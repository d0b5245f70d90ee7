// The main window: captions and menus, keys and mouse through the engine, the slider, the
// display settings and panic mode.
#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <QHostAddress>

#include "kit/twips.h"
#include "support/engine_access.h"
#include "ui/about_window.h"
#include "ui/memo_window.h"
#include "ui/tray_panic.h"
#include "window_fixture.h"

using namespace zephron::core;
using namespace zephron::kit;
using namespace zephron::ui;

namespace zephron::ui {
namespace {

// Collects the menu's action texts in order, leaving out separators, so that a comparison lists
// only the entries.
QStringList captions(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (!a->isSeparator())
            out << a->text();
    }
    return out;
}

// Finds a menu-bar menu by its exact caption and returns nullptr when none matches; the caller
// turns that into a failed ASSERT.
const QMenu* topMenu(MainWindow& w, const QString& title) {
    for (QAction* a : w.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

TEST_F(WindowTest, MenuBarHasEveryMenuWithItsEntries) {
    QStringList titles;
    for (QAction* a : window().menuBar()->actions())
        titles << a->text();
    // QStringList equality compares element by element, so the menus must also appear in this
    // order.
    EXPECT_EQ(titles, (QStringList{"ファイル", "ゲーム", "表示", "サウンド", "設定", "ツール", "ヘルプ"}));

    const struct {
        const char* menu;
        QStringList entries;
    } expected[] = {
        {"ファイル",
         {"ファイル設定 (F)", "ランキングファイルのマージ", "ペナントデータファイルのマージ",
          "リプレイファイルを開く (L)", "リプレイファイルに保存 (S)", "終了"}},
        {"ゲーム",
         {"個人戦モード", "１球リプレイ", "ペナントモード", "対戦モード", "対戦を受け付ける",
          "対戦の記録を見る", "特訓モード (T)", "オリジナルピッチャーモード(O)", "オリジナルピッチャー一覧"}},
        {"表示",
         {"配球リスト (H)", "コメント (K)", "メモ(M)", "ランキング表 (R)", "歴代ランキング表 (E)",
          "個人成績(V)", "ボールサイズ", "ボールの色", "背景の色", "表示倍率"}},
        {"サウンド", {"ON", "OFF"}},
        {"設定",
         {"プレイヤー登録", "プレイヤー選択", "リスタート設定", "個人成績を記録する",
          "パニックモードを使用する"}},
        {"ツール", {"ピッチャーエディター"}},
        {"ヘルプ", {"目次", "ユーザーID登録", "作者ﾎｰﾑﾍﾟｰｼﾞへ", "ﾊﾞｰｼﾞｮﾝ情報"}},
    };
    for (const auto& e : expected) {
        const QMenu* menu = topMenu(window(), QString::fromUtf8(e.menu));
        // ASSERT stops the test here, since captions() would otherwise be given a null menu.
        ASSERT_NE(menu, nullptr) << e.menu;
        EXPECT_EQ(captions(menu), e.entries) << e.menu;
    }
    const MainMenu& m = window().menu();
    QStringList levels;
    // Levels are indexed 1 to 10; level 10 is chosen with the 0 key, shown as "(0)".
    for (int level = 1; level <= 10; ++level)
        levels << m.level[level]->text();
    EXPECT_EQ(levels,
              (QStringList{"レベル１ (1)", "レベル２ (2)", "レベル３ (3)", "レベル４ (4)", "レベル５ (5)",
                           "レベル６ (6)", "レベル７ (7)", "レベル８ (8)", "レベル９ (9)", "レベル10 (0)"}));
    EXPECT_EQ(captions(m.oneReplayMenu), (QStringList{"ノーマル(F2)", "スロー(F3)", "超スロー(F4)"}));
    EXPECT_EQ(captions(window().findChild<QMenu*>("mnuBall_Size")),
              (QStringList{"小", "中", "大", "特大", "超大"}));
    EXPECT_EQ(captions(window().findChild<QMenu*>("mnuBall_Color")), (QStringList{"白", "黒", "緑"}));
    EXPECT_EQ(captions(window().findChild<QMenu*>("mnuBack_Color")), (QStringList{"水色", "黒", "白"}));
    EXPECT_EQ(captions(m.popup), QStringList{"ゲームの終了"});
    // The popup menu is reached only through m.popup, so no action in the bar may carry it.
    for (QAction* a : window().menuBar()->actions())
        EXPECT_NE(a->menu(), m.popup) << "the popup menu is never in the bar";
}

TEST_F(WindowTest, EntriesOfPartsNotBuiltArePresentButDisabled) {
    const MainMenu& m = window().menu();
    // These entries stay disabled until something is provided for them;
    // PluggedInWindowsOpenFromTheirKeyAndMenuEntry shows provide enabling one.
    for (const char* id :
         {"mnuFileSettei", "mnuReplay_Open", "mnuReplay_Save", "mnuPennant_New", "mnuTaisen", "mnuRanking",
          "mnuRankingAll", "mnuResultShow", "mnuPlayerEntry", "mnuRestart", "mnuEditor"}) {
        QAction* a = window().action(id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }
    for (QAction* a : {m.quit, m.training, m.komento, m.memo, m.version, m.homePage, m.resultRec, m.panic})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // sound[0] is ON and sound[1] is OFF, in the menu's order; with no sound device, OFF starts
    // checked.
    EXPECT_FALSE(m.sound[0]->isEnabled()) << "no sound device: ON cannot be chosen";
    EXPECT_TRUE(m.sound[1]->isChecked());
    // Only levels 1 to 5 start enabled; DisplayChoices::unlockedLevels enables more, as the load
    // test shows for level 7.
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(m.level[level]->isEnabled(), level <= 5) << level;
}

TEST_F(WindowTest, PluggedInWindowsOpenFromTheirKeyAndMenuEntry) {
    int rankings = 0;
    int saves = 0;
    // provide attaches a handler to an entry id. This enables mnuRanking, but mnuReplay_Save stays
    // disabled until a game has ended.
    window().provide("mnuRanking", [&] { ++rankings; });
    window().provide("mnuReplay_Save", [&] { ++saves; });
    EXPECT_TRUE(window().action("mnuRanking")->isEnabled());
    EXPECT_FALSE(window().action("mnuReplay_Save")->isEnabled()) << "nothing to save before a game has ended";
    tap(Qt::Key_R, "r");
    window().action("mnuRanking")->trigger();
    // Two calls: one from the R key and one from the menu trigger.
    EXPECT_EQ(rankings, 2);
    tap(Qt::Key_S, "s");
    // S is the save key, but while its entry is disabled the handler does not run.
    EXPECT_EQ(saves, 0);
    // Providing some entries leaves the others, such as mnuRankingAll, disabled.
    EXPECT_FALSE(window().action("mnuRankingAll")->isEnabled());
}

TEST_F(WindowTest, LayoutCaptionsAndStatusBar) {
    EXPECT_EQ(window().windowTitle(), "ザルバト Ver1.00 ＜個人戦モード＞");
    EXPECT_EQ(window().label("Label1")->text(), "プレーヤー");
    EXPECT_EQ(window().label("Label4")->text(), "ハンデ");
    EXPECT_EQ(window().label("Label3")->text(), "速度");
    EXPECT_EQ(window().label("Label2_0")->text(), "通常");
    EXPECT_EQ(window().label("Label2_1")->text(), "遅く");
    // twipRect and px turn twip measures into pixels, so geometry is compared in the window's own
    // units.
    EXPECT_EQ(window().label("lblLevel")->geometry(), twipRect(4320, 240, 1575, 375));
    EXPECT_EQ(window().playField()->size(), QSize(px(9470), px(2895)));
    EXPECT_EQ(window().panel(1)->text(), "ｽﾍﾟｰｽｷｰ or ﾘﾀｰﾝｷｰでｹﾞｰﾑｽﾀｰﾄ");
    // Indexed by panel number; entries 0 and 1 are never read, since only panels 2 to 5 are
    // checked.
    const int widths[] = {0, 0, 1900, 1100, 1100, 1200};
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(window().panel(i)->width(), px(widths[i])) << i;
    // The speed slider lies beyond the right edge until training widens the window.
    EXPECT_LT(form()->width(), window().slider()->geometry().left() + 2);
}

TEST_F(WindowTest, SpaceReadiesThrowsAndSwingsWithHeldAndBusyPressesIgnored) {
    press(Qt::Key_Space);
    // The first Space only readies the batter; nothing is thrown yet.
    EXPECT_EQ(state().batterReady, 1);
    EXPECT_EQ(window().panel(1)->text(), "いくぜっ！");
    press(Qt::Key_Space);  // still held: no throw
    EXPECT_EQ(state().ballInPlay, BallInPlay::None);
    // The release is needed so that the next press counts as new rather than as the key still
    // held.
    release(Qt::Key_Space);

    // tap presses and releases; with the batter ready, Return throws.
    tap(Qt::Key_Return);
    EXPECT_EQ(state().ballInPlay, BallInPlay::Pitching);
    ASSERT_EQ(state().windingUp, 1);
    tap(Qt::Key_Space);  // during the windup
    EXPECT_EQ(state().swung, 0);

    // runUntil drives the engine until the condition holds. Once the ball is flying with ballIndex
    // above 5, the swing below is accepted, unlike the one during the windup.
    ASSERT_TRUE(
        runUntil([&] { return state().tickPhase == TickPhase::Flying && engine().flight().ballIndex > 5; }));
    EXPECT_EQ(window().panel(1)->text(), "うおりゃー！");
    tap(Qt::Key_Space);
    EXPECT_EQ(state().swung, 1);

    // In the count-up, the press below neither readies the batter nor throws.
    ASSERT_TRUE(runUntil([&] { return state().tickPhase == TickPhase::CountingUp; }));
    const std::int16_t ballsLeft = state().ballsLeft;
    tap(Qt::Key_Space);  // during the count-up
    EXPECT_EQ(state().batterReady, 0);
    ASSERT_TRUE(runUntil(
        [&] { return state().tickPhase == TickPhase::Idle && state().ballInPlay == BallInPlay::None; }));
    // ballsLeft is unchanged from the count-up, so the press did not start another ball.
    EXPECT_EQ(state().ballsLeft, ballsLeft);
    EXPECT_EQ(window().panel(4)->text(), "残り: 9球");
}

TEST_F(WindowTest, FunctionKeysReplayTheLastBallOnceThereIsOne) {
    // Before any ball has been thrown, F2 does not enter one-ball replay, and the replay entries
    // stay disabled.
    tap(Qt::Key_F2);
    EXPECT_NE(state().gameMode, ModeOneBallReplay);
    EXPECT_FALSE(window().menu().oneReplay[0]->isEnabled());

    // Two taps: the first readies the batter, the second throws.
    tap(Qt::Key_Space);
    tap(Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] {
        return state().ballsLeft == 9 && state().ballInPlay == BallInPlay::None &&
               state().tickPhase == TickPhase::Idle;
    }));
    EXPECT_TRUE(window().menu().oneReplay[2]->isEnabled());
    tap(Qt::Key_F4);  // 超スロー
    EXPECT_EQ(state().gameMode, ModeOneBallReplay);
    ASSERT_TRUE(runUntil([&] { return state().tickPhase == TickPhase::Flying; }));
    // The super-slow replay flies the ball with a tick period of 99.
    EXPECT_EQ(state().tickPeriod, 99);
}

TEST_F(WindowTest, AutoRepeatedKeysPressOnlyOnce) {
    press(Qt::Key_Space);
    release(Qt::Key_Space);
    // The true argument marks these two events as auto-repeat, so the filter drops both.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    // This press follows a real release, so it throws; the marked pair after it must not throw
    // again.
    press(Qt::Key_Space);
    QApplication::sendEvent(form(), &repeatUp);
    QApplication::sendEvent(form(), &repeatDown);
    EXPECT_EQ(state().ballInPlay, BallInPlay::Pitching);
    EXPECT_EQ(state().windingUp, 1);
    EXPECT_EQ(state().inputHeld, 1) << "the held key has not been released";
}

// What the X server sends for a held key: a release and a press with the same time, which Qt
// does not mark as auto-repeat when the press half has not been queued yet.
TEST_F(WindowTest, HeldSpaceWithUnmarkedRepeatPairsNeitherThrowsNorSwings) {
    // The time stamp given to each event. It moves in step with advance() so the filter and the
    // engine see the same timing.
    std::uint64_t now = 1000;
    const auto keyEvent = [&](QEvent::Type type) {
        QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, " ");
        e.setTimestamp(now);
        QApplication::sendEvent(form(), &e);
    };
    const auto holdSpace = [&](int ms) {
        keyEvent(QEvent::KeyPress);
        for (int held = 500; held < ms; held += 33) {  // 500 ms delay, then 30 repeats a second
            // The first repeat comes 500 after the press, then every 33. Each repeat is an
            // unmarked release and press sharing one stamp.
            now += held == 500 ? 500 : 33;
            advance(held == 500 ? 500 : 33);
            keyEvent(QEvent::KeyRelease);
            keyEvent(QEvent::KeyPress);
        }
        // The real release comes 40 after the last repeat, unlike the shared stamp of a pair.
        now += 40;
        keyEvent(QEvent::KeyRelease);
    };

    // The first hold starts from idle: it readies the batter but throws nothing.
    holdSpace(1500);
    EXPECT_EQ(state().batterReady, 1);
    EXPECT_EQ(state().ballInPlay, BallInPlay::None) << "held from idle: ready, but not thrown";
    EXPECT_EQ(window().panel(1)->text(), "いくぜっ！");

    // A gap of 300, so the next hold begins with a fresh press.
    now += 300;
    holdSpace(1500);  // throws, then is held through the windup and the flight
    EXPECT_EQ(state().ballInPlay, BallInPlay::Pitching);
    EXPECT_EQ(state().swung, 0) << "no swing without a second press";
    ASSERT_TRUE(runUntil(
        [&] { return state().ballInPlay == BallInPlay::None && state().tickPhase == TickPhase::Idle; }));
    // Exactly one ball was used, so the repeats during the windup and flight did not throw again.
    EXPECT_EQ(state().ballsLeft, 9);
}

TEST_F(WindowTest, LeftButtonPressesRightButtonPanicsOnlyInPanicMode) {
    // The left button acts like a key press: it readies the batter, and its release clears
    // inputHeld.
    QTest::mousePress(window().playField(), Qt::LeftButton);
    EXPECT_EQ(state().batterReady, 1);
    QTest::mouseRelease(window().playField(), Qt::LeftButton);
    EXPECT_EQ(state().inputHeld, 0);

    // Panic mode starts on, so the first trigger turns it off, as the ASSERT checks.
    window().menu().panic->trigger();  // off
    ASSERT_EQ(state().panicMode, 0);
    QTest::mousePress(window().playField(), Qt::RightButton);
    // With panic mode off, neither the right button nor F10 hides or minimizes the window.
    tap(Qt::Key_F10);
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().isMinimized());

    window().menu().panic->trigger();  // on again
    // With panic mode on, F10 hides or minimizes the window. The tray is checked only where one is
    // available.
    tap(Qt::Key_F10);
    EXPECT_TRUE(!window().isVisible() || window().isMinimized());
    if (TrayPanic::trayAvailable()) {
        EXPECT_TRUE(window().tray()->iconShown());
        window().tray()->restoreWindow();
        EXPECT_TRUE(window().isVisible());
        EXPECT_FALSE(window().tray()->iconShown());
    }
    // The second trigger is the last thing stored, as the pair {35, "1"}.
    EXPECT_EQ(stored_.back(), (std::pair<int, std::string>{35, "1"}));
}

TEST_F(WindowTest, CharacterKeys) {
    tap(Qt::Key_7, "7");  // level 7 is not playable yet
    EXPECT_EQ(state().level, 1);
    tap(Qt::Key_3, "3");
    EXPECT_EQ(state().level, 3);
    EXPECT_TRUE(window().menu().level[3]->isChecked());
    EXPECT_EQ(window().label("lblLevel")->text(), "レベル:3");

    // "+" toggles the restart label: shown after the first tap, hidden after the second.
    tap(Qt::Key_Plus, "+");
    EXPECT_TRUE(window().label("lblRestart")->isVisible());
    tap(Qt::Key_Plus, "+");
    EXPECT_FALSE(window().label("lblRestart")->isVisible());

    tap(Qt::Key_K, "k");  // comment on, and stored
    EXPECT_TRUE(window().menu().komento->isChecked());
    EXPECT_EQ(stored_.back(), (std::pair<int, std::string>{21, "1"}));
}

TEST_F(WindowTest, MemoKeyTogglesTheMemoWindow) {
    // M opens the memo window, which creates memo.txt in the test's folder.
    tap(Qt::Key_M, "m");
    ASSERT_NE(window().memoWindow(), nullptr);
    EXPECT_TRUE(window().memoWindow()->isVisible());
    EXPECT_TRUE(window().menu().memo->isChecked());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder_.path()).filePath("memo.txt")));
    tap(Qt::Key_M, "m");
    EXPECT_FALSE(window().memoWindow()->isVisible());
    EXPECT_FALSE(window().menu().memo->isChecked());
    // Closing the memo window by itself clears the check mark as well.
    window().menu().memo->trigger();
    // Closing the window directly, not through the menu, must still clear the check mark.
    window().memoWindow()->close();
    EXPECT_FALSE(window().menu().memo->isChecked());
}

TEST_F(WindowTest, SliderSetsBothTickPeriods) {
    // fastTickPeriod is value / 3 rounded half up. For example, 14 gives 4.67 and then 5, 30 gives
    // 10, and 31 gives 10.33 and then 10.
    for (int value : {MainWindow::kSliderMin, 14, 30, 31, MainWindow::kSliderMax}) {
        window().slider()->setValue(value);
        EXPECT_EQ(state().tickPeriod, value);
        EXPECT_EQ(state().fastTickPeriod, static_cast<int>(value / 3.0 + 0.5)) << value;
    }
    EXPECT_EQ(window().slider()->focusPolicy(), Qt::NoFocus);
    tap(Qt::Key_2, "2");  // a new game starts at the default speed
    // 14 is the default speed that a new game puts back on the slider.
    EXPECT_EQ(window().slider()->value(), 14);
    EXPECT_EQ(state().tickPeriod, 14);
}

TEST_F(WindowTest, DisplaySettingsApplyAndStore) {
    // ballSize[5] is 超大, giving a ball size of 300 at top 1795.
    window().menu().ballSize[5]->trigger();
    EXPECT_EQ(engine().view().ballSize, 300);
    EXPECT_EQ(engine().view().ballTop, 1795);
    EXPECT_TRUE(window().menu().ballSize[5]->isChecked());
    EXPECT_FALSE(window().menu().ballSize[1]->isChecked());

    window().menu().ballColour[3]->trigger();
    // ballColour[3] is 緑.
    EXPECT_EQ(engine().view().ballFill, colour::kGreen);

    // On a black background the comment turns white and balloon picture 1 is used; on background 3
    // the comment is black and picture 0 is used.
    window().menu().background[2]->trigger();
    EXPECT_EQ(window().playField()->backgroundColour(), QColor(Qt::black));
    EXPECT_EQ(window().playField()->commentColour(), QColor(Qt::white));
    EXPECT_EQ(window().playField()->balloonPicture(), 1);
    window().menu().background[3]->trigger();
    EXPECT_EQ(window().playField()->commentColour(), QColor(Qt::black));
    EXPECT_EQ(window().playField()->balloonPicture(), 0);

    // Four triggers give four records, in order, each carrying the chosen index as text; the
    // repeated first number is for the background's two choices.
    const std::vector<std::pair<int, std::string>> expected = {{3, "5"}, {4, "3"}, {24, "2"}, {24, "3"}};
    EXPECT_EQ(stored_, expected);
}

TEST_F(WindowTest, LoadAppliesStoredChoicesWithoutStoringThem) {
    // Cleared so that any record written by load would show.
    stored_.clear();
    DisplayChoices c;
    c.ballSize = 4;
    c.background = 2;
    c.comment = true;
    c.panic = false;
    c.recordResults = true;
    c.unlockedLevels[7] = true;
    // load sets the menus and the engine state, but it stores nothing.
    window().load(c);
    EXPECT_TRUE(stored_.empty());
    EXPECT_TRUE(window().menu().ballSize[4]->isChecked());
    EXPECT_TRUE(window().menu().background[2]->isChecked());
    EXPECT_TRUE(window().menu().komento->isChecked());
    EXPECT_FALSE(window().menu().panic->isChecked());
    EXPECT_TRUE(window().menu().resultRec->isChecked());
    EXPECT_TRUE(window().menu().level[7]->isEnabled());
    EXPECT_EQ(state().panicMode, 0);
    EXPECT_EQ(state().recordResults, 1);
}

TEST_F(WindowTest, HiddenShortcutReportsBothSelfChecks) {
    QStringList titles;
    QStringList lastLines;
    QTimer poll;
    // Every 5 the poll accepts whatever modal box is active, recording its title and last line.
    // Without it, the two self-check boxes the shortcut opens one after the other would block the
    // test.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            titles << box->windowTitle();
            lastLines << box->text().split('\n').last();
            box->accept();
        }
    });
    poll.start(5);
    window().activateWindow();  // shortcuts belong to the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // Ctrl+Shift+F12 is the hidden shortcut; it returns only after both boxes are accepted.
    QTest::keyClick(form(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(titles, (QStringList{"ホームランチェック", "球種エラーチェック"}));
    EXPECT_EQ(lastLines, (QStringList{"all ok", "all ok"}));
}

TEST_F(WindowTest, VersionWindowShowsTitleVersionAddressesAndHowTheTickRuns) {
    QString title;
    QString version;
    QString tick;
    QStringList addresses;
    QTimer poll;
    // Reads the About window while it is modal and then accepts it; lblTick is read only when
    // present.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
        if (about == nullptr)
            return;
        title = about->windowTitle();
        version = about->findChild<QLabel*>("lblVersion")->text();
        if (auto* lblTick = about->findChild<QLabel*>("lblTick"))
            tick = lblTick->text();
        for (int i = 0; i < about->addressList()->count(); ++i)
            addresses << about->addressList()->item(i)->text();
        about->accept();
    });
    poll.start(5);
    window().menu().version->trigger();
    EXPECT_EQ(title, "ザルバト Ver1.00のﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(version, "ﾊﾞｰｼﾞｮﾝ 1.00");
    EXPECT_EQ(tick, "タイマーの動作：リアルタイム（SCHED_FIFO、優先度 10）");  // the environment's line
    // The list must match LocalIpv4Addresses exactly, and every entry must parse as IPv4.
    EXPECT_EQ(addresses, LocalIpv4Addresses());
    for (const QString& a : addresses)
        EXPECT_EQ(QHostAddress(a).protocol(), QAbstractSocket::IPv4Protocol) << a.toStdString();
}

TEST_F(WindowTest, ChanceBallCaptionIsRedAndBold) {
    // With one ball left, the next ball is the tenth, the chance ball.
    core::EngineTestAccess::state(engine()).ballsLeft = 1;  // the tenth ball
    tap(Qt::Key_Space);
    QLabel* tokuten = window().label("lblTokuten");
    EXPECT_EQ(tokuten->text(), "チャンスボール！");
    EXPECT_EQ(tokuten->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(tokuten->font().bold());
    advance(300);  // Timer1 blinks it
    EXPECT_EQ(tokuten->text(), "");
}

TEST_F(WindowTest, PlayerNameHandicapAndFace) {
    const QString facePath = QDir(folder_.path()).filePath("face.png");
    QPixmap face(30, 36);
    face.fill(Qt::darkYellow);
    ASSERT_TRUE(face.save(facePath));
    // setPlayer takes a name, a handicap shown as text, and a picture path.
    window().setPlayer("たろう", 120, facePath);
    EXPECT_EQ(window().label("lblPlayer")->text(), "たろう");
    EXPECT_EQ(window().label("lblHandy")->text(), "120");
    EXPECT_FALSE(window().label("imgFace")->pixmap().isNull());
    // A path with no file leaves the face picture empty.
    window().setPlayer("ビジター", 0, QDir(folder_.path()).filePath("missing.png"));
    EXPECT_TRUE(window().label("imgFace")->pixmap().isNull()) << "a missing picture is ignored";
}

TEST_F(WindowTest, RendersOnlyWhenTheViewChanges) {
    window().label("lblTokuten")->setText("x");
    // syncView redraws only what changed in the view, so the hand-set text survives.
    window().syncView();
    EXPECT_EQ(window().label("lblTokuten")->text(), "x") << "nothing changed: nothing redrawn";
    // Key 2 starts a new game, which changes the view and clears the caption.
    tap(Qt::Key_2, "2");
    EXPECT_EQ(window().label("lblTokuten")->text(), "");
}

// A part changes the game through the engine alone; the window and the windows that follow it
// catch up through the engine's one change notice, with no call from the part.
TEST_F(WindowTest, ChangesMadeOutsideTheWindowReachItThroughTheChangeNotice) {
    int followed = 0;
    // Counts the window's change notices, which windows that follow it would also receive.
    QObject::connect(&window(), &MainWindow::viewChanged, &window(), [&followed] { ++followed; });
    engine().SelectLevel(5);
    // Holding input for a dialog disables the File menu once the notice reaches the window.
    engine().holdInput(core::InputHold::Dialog);
    // The window does not update immediately, so the test waits up to 5000 for the label.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().label("lblLevel")->text() == "レベル:5"; }, 5000));
    EXPECT_FALSE(window().menu().file->menuAction()->isEnabled());
    EXPECT_GE(followed, 1);

    // Releasing the hold must re-enable the File menu, again through the notice.
    engine().releaseInput(core::InputHold::Dialog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().menu().file->menuAction()->isEnabled(); }, 5000));
}

}  // namespace
}  // namespace zephron::ui
