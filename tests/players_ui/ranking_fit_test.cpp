// The ranking window with its panel on a 1280×1024 screen, run once at 100 % and once at 200 %
// (Qt's scale factor, as the zoom menu sets it): it stays within the screen's available area,
// scrolling only where its content is larger, and the table does not move when the panel opens.
// A picture of each is left in the build folder for review.
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "ranking_window_fixture.h"

namespace zephron::testing {
namespace {

using players::RankingWindow;
using players::RankLayout;

TEST_F(RankingWindowTest, WithItsPanelTheWindowFitsTheScreen) {
    sim::GameBot bot(engine, clock, 7);
    ASSERT_TRUE(bot.playGame());
    // The main window at the top left, as large as the game's at this scale.
    QWidget main;
    const QRect area = main.screen()->availableGeometry();
    main.setGeometry(QRect(area.topLeft(), QSize(640, 480)));
    main.show();
    auto w = std::make_unique<RankingWindow>(engine, book, RankingList::Ranking, false,
                                             players::RankingWindowHost{}, &main);
    w->selectLevel(kLevel);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    EXPECT_EQ(area.width(), qRound(1280 / scale)) << "the screen the test asked for";
    const auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("scroll"));
    ASSERT_NE(scroll, nullptr);
    const QPoint tableAt = w->rankButton(1)->mapTo(w.get(), QPoint(0, 0));

    w->rankButton(1)->click();
    ASSERT_EQ(w->layoutMode(), RankLayout::Full);
    QApplication::processEvents();
    const QRect at = w->frameGeometry();
    EXPECT_TRUE(area.contains(at)) << "window " << at.x() << "," << at.y() << " " << at.width() << "x"
                                   << at.height();
    EXPECT_EQ(w->rankButton(1)->mapTo(w.get(), QPoint(0, 0)), tableAt) << "the table stays where it is";
    const QSize content = scroll->widget()->size();
    const bool fits = content.width() <= area.width() && content.height() <= area.height();
    EXPECT_EQ(w->size(), fits ? content : w->size());
    EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), content.width() > w->width());
    if (scale == 1.0) {
        EXPECT_TRUE(fits) << "at the normal size the whole window shows, as it always did";
    }
    // Every control stays reachable: the replay column scrolls into sight.
    QWidget* save = w->findChild<QWidget*>(QStringLiteral("cmdSave"));
    const_cast<QScrollArea*>(scroll)->ensureWidgetVisible(save);
    QApplication::processEvents();
    EXPECT_TRUE(scroll->viewport()->rect().contains(
        QRect(save->mapTo(scroll->viewport(), QPoint(0, 0)), save->size())));
    const_cast<QScrollArea*>(scroll)->ensureWidgetVisible(w->rankButton(1));
    w->grab().save(QStringLiteral(ZEPHRON_TEST_OUTPUT "/ranking-window-%1.png").arg(qRound(scale * 100)));
}

}  // namespace
}  // namespace zephron::testing
