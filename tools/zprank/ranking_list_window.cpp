/*
 * Builds one read-only table per ranking level and shows each as a tab named Lv1, Lv2 and so on.
 * Each tab is filled from the entries of its level, with the rank giving the row. Cells are
 * written left to right in a fixed order that must match the headings. The ten ball cells are
 * coloured by the class of their points.
 */
#include "ranking_list_window.h"

#include <QHeaderView>
#include <QTableWidget>

#include "players/ui/file_dialog_window.h"

using namespace zephron::players;

namespace zephron::zprank {

using players::ClassColour;

RankingListWindow::RankingListWindow(const QString& path, const std::vector<EntryReport>& entries,
                                     QWidget* parent)
    : QTabWidget(parent) {
    setWindowTitle(QStringLiteral("zprank - ") + path);
    // Ten headings plus the ten ball numbers added below give twenty columns, in the same order as
    // the put calls: rank, score, name, the five class counts, date, replay, then balls 1 to 10.
    QStringList headings{QStringLiteral("順位"), QStringLiteral("点数"), QStringLiteral("名前"),
                         QStringLiteral("ホ"),   QStringLiteral("強"),   QStringLiteral("ヒ"),
                         QStringLiteral("ヘ"),   QStringLiteral("空"),   QStringLiteral("記録日"),
                         QStringLiteral("再生")};
    for (int ball = 1; ball <= 10; ++ball)
        headings << QString::number(ball);
    for (int level = 1; level <= kRankingLevels; ++level) {
        // The table is owned by this window through its parent.
        auto* table = new QTableWidget(kRanksPerLevel, static_cast<int>(headings.size()), this);
        table->setHorizontalHeaderLabels(headings);
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (const EntryReport& e : entries) {
            // The whole list is scanned once per level and only that level's entries are kept.
            if (e.level != level)
                continue;
            // Ranks start at 1, so rank 1 fills row 0.
            const int row = e.rank - 1;
            int column = 0;
            const auto put = [&](const QString& text) {
                table->setItem(row, column++, new QTableWidgetItem(text));
            };
            put(QString::number(e.rank) + QStringLiteral("位"));
            put(QString::number(e.score));
            put(QString::fromStdString(e.name));
            for (int count : e.counts)
                put(QString::number(count));
            put(QString::fromStdString(e.date));
            // An entry whose replay cannot be played leaves the replay cell empty.
            put(e.replayValid ? QStringLiteral("○") : QString());
            for (std::size_t ball = 0; ball < e.points.size(); ++ball) {
                auto* cell = new QTableWidgetItem(QString::number(e.points[ball]));
                // The ball number passed on is 1-based, so the first cell classifies ball 1.
                cell->setBackground(ClassColour(ClassifyBall(e.points[ball], static_cast<int>(ball) + 1)));
                table->setItem(row, column++, cell);
            }
        }
        table->resizeColumnsToContents();
        addTab(table, QStringLiteral("Lv%1").arg(level));
    }
    resize(900, 380);
}

}  // namespace zephron::zprank
