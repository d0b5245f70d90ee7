#include "pennant/ui/list_windows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "pennant/model/league_table.h"
#include "pennant/ui/league_widgets.h"

namespace zephron::pennant {

LineListDialog::LineListDialog(const QString& title, const QString& header, const QString& verb,
                               QWidget* parent)
    : QDialog(parent), verb_(verb) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(header);
    head->setFont(FixedPitchFont());
    layout->addWidget(head);
    list_ = new QListWidget;
    list_->setFont(FixedPitchFont());
    list_->setMinimumWidth(520);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    act_ = new QPushButton(QStringLiteral("第---") + verb_);
    act_->setObjectName(QStringLiteral("cmdStart"));
    act_->setEnabled(false);
    act_->setDefault(true);
    back_ = new QPushButton(QStringLiteral("戻る"));
    back_->setObjectName(QStringLiteral("cmdBack"));
    buttons->addStretch();
    buttons->addWidget(act_);
    buttons->addWidget(back_);
    layout->addLayout(buttons);
    // Only a line the player chose names the button: the list takes a current row by itself
    // when it gets the focus, without selecting it.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        if (!selected.isEmpty())
            choose(list_->row(selected.first()));
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (act_->isEnabled())
            act_->click();
    });
    connect(act_, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        chosen_ = selected.isEmpty() ? -1 : list_->row(selected.first());
        accept();
    });
    connect(back_, &QPushButton::clicked, this, &QDialog::reject);
}

void LineListDialog::addLine(const std::string& text, int matchNumber) {
    list_->addItem(Q(text));
    matches_.push_back(matchNumber);
}

void LineListDialog::choose(int line) {
    if (line < 0 || line >= static_cast<int>(matches_.size()))
        return;
    act_->setEnabled(true);
    act_->setText(QStringLiteral("第%1").arg(matches_[static_cast<std::size_t>(line)]) + verb_);
}

SkipWindow::SkipWindow(const std::vector<SkippedGame>& games, QWidget* parent)
    : LineListDialog(QStringLiteral("スキップされた試合の選択"), QString::fromUtf8(kSkippedHeader),
                     QStringLiteral("試合を開始"), parent),
      games_(games) {
    setObjectName(QStringLiteral("frmLSkip"));
    for (const SkippedGame& g : games_)
        addLine(g.text, g.matchNumber);
}

std::optional<int> SkipWindow::chosenMatch() const {
    if (chosenLine() < 0 || chosenLine() >= static_cast<int>(games_.size()))
        return std::nullopt;
    return games_[static_cast<std::size_t>(chosenLine())].matchNumber;
}

EndGameWindow::EndGameWindow(const std::vector<ResultLine>& lines, QWidget* parent)
    : LineListDialog(QStringLiteral("試合結果の表示"), QString::fromUtf8(kResultsHeader),
                     QStringLiteral("試合を見る"), parent),
      lines_(lines) {
    setObjectName(QStringLiteral("frmEndGame"));
    for (const ResultLine& l : lines_)
        addLine(l.text, l.matchNumber);
}

std::optional<ResultLine> EndGameWindow::chosenResult() const {
    if (chosenLine() < 0 || chosenLine() >= static_cast<int>(lines_.size()))
        return std::nullopt;
    return lines_[static_cast<std::size_t>(chosenLine())];
}

KekkaWindow::KekkaWindow(int matchNumber, const std::vector<PennantEntry>& entries,
                         const PlayerDirectory& players, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("試合結果"));
    setObjectName(QStringLiteral("frmLKekka"));
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(QStringLiteral("第%1試合").arg(matchNumber));
    layout->addWidget(title_, 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    const char* captions[] = {"", "レ", "点数", "位", "本", "率", "空"};
    for (int c = 0; c < 7; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(captions[c])), 0, c, Qt::AlignRight);
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const BattingRow b = BattingRowOf(entries[row], players.nameOf(entries[row].playerCode));
        const std::string texts[] = {b.name, b.level, b.score, b.rank, b.homeRuns, b.figure, b.misses};
        std::vector<QLabel*> line;
        for (int c = 0; c < 7; ++c) {
            auto* label = new QLabel(Q(texts[c]));
            label->setFont(FixedPitchFont());
            label->setAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                       : Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, static_cast<int>(row) + 1, c);
            line.push_back(label);
        }
        cells_.push_back(line);
    }
    layout->addLayout(grid);
    auto* back = new QPushButton(QStringLiteral("戻る"));
    back->setObjectName(QStringLiteral("cmdBack"));
    back->setDefault(true);
    connect(back, &QPushButton::clicked, this, [this] {
        closing_ = true;
        accept();
    });
    layout->addWidget(back, 0, Qt::AlignRight);
}

QLabel* KekkaWindow::cell(int row, int column) const {
    return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void KekkaWindow::closeEvent(QCloseEvent* event) {
    if (!closing_)
        event->ignore();
}

}  // namespace zephron::pennant
