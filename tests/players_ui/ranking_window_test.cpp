// The ranking window over a game played through the engine under a virtual clock: the game
// enters both lists as the first observer of its end, and frmRank throws its balls again.
#include <QKeyEvent>

#include "ranking_window_fixture.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::testing {
namespace {

using players::RankingWindow;
using players::RankLayout;

TEST_F(RankingWindowTest, APlayedGameIsReplayedBallByBallWithItsOwnPoints) {
    sim::GameBot bot(engine, clock, 7);
    ASSERT_TRUE(bot.playGame());
    for (RankingList list : {RankingList::Ranking, RankingList::AllTime}) {
        SCOPED_TRACE(static_cast<int>(list));
        auto w = openFromMenu(list);
        EXPECT_EQ(engine.state().playBlocked, 1);
        const RankingEntry entry = book.table(list).entry(kLevel, 1);
        EXPECT_EQ(w->cell("name", 1)->text(), QStringLiteral("太郎"));
        EXPECT_EQ(w->cell("score", 1)->text(), QString::number(entry.score));

        w->rankButton(1)->click();
        ASSERT_EQ(w->layoutMode(), RankLayout::Full);
        EXPECT_EQ(engine.state().gameMode, ModeReplay);
        int sum = 0;
        for (int ball = 1; ball <= 10; ++ball) {
            SCOPED_TRACE(ball);
            const auto b = static_cast<std::size_t>(ball);
            EXPECT_EQ(w->cell("ten", ball)->text(), QString::number(entry.points[b]));
            w->playButton(ball)->click();
            // While the ball flies the buttons and OK wait.
            EXPECT_FALSE(w->playButton(1)->isEnabled());
            EXPECT_FALSE(w->okButton()->isEnabled());
            ASSERT_TRUE(ballDone());
            w->refreshControls();
            EXPECT_TRUE(w->playButton(ball)->isEnabled());
            EXPECT_TRUE(w->okButton()->isEnabled());
            sum += entry.points[b];
            EXPECT_EQ(engine.state().score, sum);
        }
        EXPECT_EQ(sum, entry.score);
        w->close();
        EXPECT_EQ(engine.state().playBlocked, 0);
        EXPECT_NE(engine.state().gameMode, ModeReplay);
    }
}

// Rankings (R), a rank whose replay is valid, Esc: the file and game menus come back and stay
// with the games that follow.
TEST_F(RankingWindowTest, EscAfterAReplayableRankGivesTheMenusBack) {
    sim::GameBot bot(engine, clock, 7);
    ASSERT_TRUE(bot.playGame());
    auto w = openFromMenu(RankingList::Ranking);
    EXPECT_FALSE(engine.view().menus.file);
    w->rankButton(1)->click();
    ASSERT_EQ(w->layoutMode(), RankLayout::Full);
    EXPECT_FALSE(engine.view().menus.game);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(engine.state().gameMode, ModeIndividual);
    EXPECT_TRUE(engine.view().menus.file);
    EXPECT_TRUE(engine.view().menus.game);
    ASSERT_TRUE(bot.playGame());
    EXPECT_TRUE(engine.view().menus.file) << "still there after the next game";
    EXPECT_TRUE(engine.view().menus.game);
}

TEST_F(RankingWindowTest, PlayAllThrowsTheTenBallsAndEndsOnTheRecordedScore) {
    sim::GameBot bot(engine, clock, 11);
    ASSERT_TRUE(bot.playGame());
    auto w = openFromMenu(RankingList::Ranking);
    w->rankButton(1)->click();
    w->playAllButton()->click();
    w->refreshControls();
    EXPECT_EQ(w->playAllButton()->text(), QStringLiteral("中止"));
    EXPECT_TRUE(w->playAllButton()->isEnabled());
    EXPECT_FALSE(w->playButton(1)->isEnabled());
    ASSERT_TRUE(clock.runUntil([this] { return !engine.playAllRunning(); }));
    ASSERT_TRUE(ballDone());
    w->refreshControls();
    EXPECT_EQ(w->playAllButton()->text(), QStringLiteral("全て再生"));
    EXPECT_EQ(engine.state().score, book.table(RankingList::Ranking).entry(kLevel, 1).score);
}

TEST_F(RankingWindowTest, RankButtonsOpenSwitchAndCloseTheDetailPanel) {
    sim::GameBot bot(engine, clock, 7);
    ASSERT_TRUE(bot.playGame());
    auto w = openFromMenu(RankingList::Ranking);
    EXPECT_EQ(w->layoutMode(), RankLayout::Narrow);

    w->rankButton(1)->click();
    EXPECT_EQ(w->layoutMode(), RankLayout::Full);
    // An empty entry of a fresh file has no replay: its balls show, not the replay column.
    w->rankButton(2)->click();
    EXPECT_EQ(w->detailRank(), 2);
    EXPECT_EQ(w->layoutMode(), RankLayout::Middle);
    EXPECT_EQ(engine.state().gameMode, ModeIndividual);
    EXPECT_EQ(w->cell("ten", 1)->text(), QStringLiteral("0"));
    // The same button again closes the panel; opening the panel moves no rank button, so a
    // second click lands on the same one.
    const auto placeOf = [&w](int rank) {
        QApplication::processEvents();
        return w->rankButton(rank)->mapTo(w.get(), QPoint(0, 0));
    };
    const QPoint open = placeOf(2);
    w->rankButton(2)->click();
    EXPECT_EQ(placeOf(2), open);
    w->rankButton(2)->click();
    EXPECT_EQ(placeOf(2), open);
    w->rankButton(2)->click();
    EXPECT_EQ(w->layoutMode(), RankLayout::Narrow);
    EXPECT_FALSE(w->detailRank().has_value());
    // A tab change closes it too.
    w->rankButton(1)->click();
    w->selectLevel(4);
    EXPECT_EQ(w->layoutMode(), RankLayout::Narrow);
    EXPECT_EQ(w->cell("score", 1)->text(), QStringLiteral("-999"));
    EXPECT_EQ(w->cell("kara", 1)->text(), QStringLiteral("10"));
}

// Every layout is as large as its contents: all ten tabs show without scroll arrows and no
// pitch name of the per-ball list is cut, also on a small screen.
TEST_F(RankingWindowTest, EveryLayoutShowsAllTabsAndWholePitchNames) {
    sim::GameBot bot(engine, clock, 7);
    ASSERT_TRUE(bot.playGame());
    auto w = openFromMenu(RankingList::Ranking);
    for (int rank : {0, 1, 2}) {
        if (rank > 0)
            w->rankButton(rank)->click();
        SCOPED_TRACE(static_cast<int>(w->layoutMode()));
        QApplication::processEvents();
        const QRect strip = w->tabs()->rect();
        for (int tab = 0; tab < w->tabs()->count(); ++tab)
            EXPECT_TRUE(strip.contains(w->tabs()->tabRect(tab))) << "tab " << tab + 1;
        if (w->layoutMode() == RankLayout::Narrow)
            continue;
        for (int ball = 1; ball <= 10; ++ball) {
            const QLabel* name = w->cell("kyushu", ball);
            EXPECT_GE(name->width(), name->sizeHint().width()) << name->text().toStdString();
        }
    }
}

TEST_F(RankingWindowTest, DigitKeysChooseTabsWhereverTheFocusIs) {
    auto w = openFromMenu(RankingList::AllTime);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("歴代ランキング - ")));
    struct Case {
        Qt::Key key;
        int level;
    };
    for (QWidget* target : {static_cast<QWidget*>(w->tabs()), static_cast<QWidget*>(w->okButton()),
                            static_cast<QWidget*>(w->rankButton(5))}) {
        for (const Case c : {Case{Qt::Key_0, 10}, Case{Qt::Key_1, 1}, Case{Qt::Key_9, 9}}) {
            QTest::keyClick(target, c.key);
            EXPECT_EQ(w->level(), c.level) << target->objectName().toStdString();
        }
    }
}

TEST_F(RankingWindowTest, TheRankingStepOpensTheWindowWithItsRankButtonsAsleep) {
    // A window opened while the step runs shows the red hint and ignores its rank buttons.
    class StepUi final : public RankingStepUi {
      public:
        StepUi(GameEngine& e, RankingBook& b) : engine(e), book(b) {}
        std::string askRankInName(const RankInNotice& notice) override { return notice.presetName; }
        void showRankingWindow(RankingList list, int level) override {
            RankingWindow w(engine, book, list, true, {});
            w.selectLevel(level);
            hint = w.hint()->text();
            w.rankButton(1)->click();
            layout = w.layoutMode();
            shownLevel = w.level();
        }
        GameEngine& engine;
        RankingBook& book;
        QString hint;
        RankLayout layout = RankLayout::Full;
        int shownLevel = 0;
    } stepUi(engine, book);
    RankingHooks stepRanking{book, stepUi};
    hooks.ranking = &stepRanking;
    sim::GameBot bot(engine, clock, 7);
    ASSERT_TRUE(bot.playGame());
    EXPECT_EQ(stepUi.hint, QStringLiteral("↓今は使用できません"));
    EXPECT_EQ(stepUi.layout, RankLayout::Narrow);
    EXPECT_EQ(stepUi.shownLevel, kLevel);
}

}  // namespace
}  // namespace zephron::testing
