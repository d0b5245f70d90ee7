#include "pennant/ui/lmain_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "pennant/model/league_table.h"
#include "pennant/ui/league_widgets.h"

namespace zephron::pennant {

LMainWindow::LMainWindow(Actions actions, QWidget* parent)
    : QWidget(parent, Qt::Window), actions_(std::move(actions)) {
    setWindowTitle(QStringLiteral("ペナントモード メインウィンドウ"));
    setObjectName(QStringLiteral("frmLMain"));
    auto* layout = new QVBoxLayout(this);

    auto* counters = new QHBoxLayout;
    const char* words[] = {"全", "試合中", "試合終了", "試合完全終了"};
    const char* names[] = {"lblShiai1", "lblShiai2", "lblShiai3"};
    for (int i = 0; i < 3; ++i) {
        counters->addWidget(new QLabel(QString::fromUtf8(words[i])));
        counters_[static_cast<std::size_t>(i)] = new QLabel;
        counters_[static_cast<std::size_t>(i)]->setObjectName(QString::fromLatin1(names[i]));
        counters->addWidget(counters_[static_cast<std::size_t>(i)]);
    }
    counters->addWidget(new QLabel(QString::fromUtf8(words[3])));
    counters->addStretch();
    counters->addWidget(new QLabel(QStringLiteral("１タイトルのポイント数")));
    counters_[3] = new QLabel;
    counters_[3]->setObjectName(QStringLiteral("lblTitlePoint_0"));
    counters->addWidget(counters_[3]);
    layout->addLayout(counters);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addWidget(new QLabel(QStringLiteral("順位")), 0, 0);
    for (int c = 0; c < kLeagueColumns; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(LeagueCaptions()[static_cast<std::size_t>(c)])), 0,
                        c + 1, Qt::AlignRight);
    for (int row = 0; row < 10; ++row) {
        for (int c = 0; c <= kLeagueColumns; ++c) {
            auto* label = new QLabel;
            label->setFont(FixedPitchFont());
            label->setMinimumWidth(c == 1 ? 90 : 28);
            label->setAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                       : Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0)
                label->setText(QString::number(row + 1));
            cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = label;
            grid->addWidget(label, row + 1, c);
        }
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> captions[] = {
        {"cmdNext", "第1試合を開始"},     {"cmdSkip", "スキップ分を開始"}, {"cmdResults", "試合結果の表示"},
        {"cmdKojin", "個人データの表示"}, {"cmdSettei", "設定の変更"},     {"cmdHandy", "ハンデ設定"},
        {"cmdEnd", "ﾍﾟﾅﾝﾄﾓｰﾄﾞの終了"}};
    const std::function<void()>* handlers[] = {&actions_.nextMatch, &actions_.skipped,  &actions_.results,
                                               &actions_.personal,  &actions_.settings, &actions_.handicap,
                                               &actions_.leave};
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        auto* b = new QPushButton(QString::fromUtf8(captions[i].second));
        b->setObjectName(QString::fromLatin1(captions[i].first));
        const std::function<void()>* handler = handlers[i];
        connect(b, &QPushButton::clicked, this, [handler] {
            if (*handler)
                (*handler)();
        });
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
}

QLabel* LMainWindow::cell(int row, int column) const {
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

QPushButton* LMainWindow::button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void LMainWindow::render(const PennantOverview& o, const PennantHeader& header) {
    counters_[0]->setText(QString::number(o.matchCount));
    counters_[1]->setText(QString::number(o.matchesStarted));
    counters_[2]->setText(QString::number(o.completeMatches));
    counters_[3]->setText(QString::number(o.titlePointValue));
    const std::vector<LeagueRow> table = LeagueTable(o, header);
    for (int row = 0; row < 10; ++row) {
        for (int c = 0; c < kLeagueColumns; ++c) {
            QLabel* label = cell(row, c + 1);
            if (row < static_cast<int>(table.size())) {
                const TableCell& t = table[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
                label->setText(Q(t.text));
                PaintLabel(label, CellQColor(t.colour));
            } else {
                label->clear();
            }
        }
    }
    QPushButton* next = button("cmdNext");
    next->setEnabled(o.nextMatchButton.has_value());
    if (o.nextMatchButton)
        next->setText(Q(*o.nextMatchButton));
    button("cmdResults")->setEnabled(o.resultsEnabled);
    button("cmdSkip")->setEnabled(o.skippedEnabled);
    button("cmdSkip")->setVisible(o.skippedShown);
    button("cmdHandy")->setVisible(o.handicapShown);
}

void LMainWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

}  // namespace zephron::pennant
