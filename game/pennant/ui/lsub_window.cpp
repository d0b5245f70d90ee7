/*
 * Builds the pennant match sub window once and then refreshes it from a PennantMatch on each
 * render call. The constructor creates every label up front: a title, a ten-row by eight-column
 * batting grid, a ten-row rank panel, and the player and level lines. It keeps pointers to them in
 * fixed arrays, so render only changes text, visibility and colour and never adds or removes
 * widgets. The two buttons only call the callbacks handed to the constructor, and the caller
 * decides what skipping or returning does.
 */
#include "pennant/ui/lsub_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "pennant/model/league_table.h"
#include "pennant/ui/league_widgets.h"

namespace zephron::pennant {
namespace {

// Colour values passed to BgrColour for the name label of a rank row whose RankPanelRow has
// current set or, failing that, grey set.
constexpr std::uint32_t kCurrentRow = 0xFFFFC0;
constexpr std::uint32_t kPlayedRow = 0xE0E0E0;

}  // namespace

// The customised hints leave out Qt::WindowCloseButtonHint, so the title bar offers no close
// button; closeEvent below turns away any other close request.
LSubWindow::LSubWindow(std::function<void()> skip, std::function<void()> toMain, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) {
    setWindowTitle(QStringLiteral("ペナントモードサブウィンドウ"));
    setObjectName(QStringLiteral("frmLSub"));
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("lblShiai"));
    QFont big = title_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title_->setFont(big);
    layout->addWidget(title_, 0, Qt::AlignHCenter);

    auto* table = new QGridLayout;
    // Header captions for the eight columns, column 1 having none; the data cells below use the
    // same column indexes, and battingCell and render rely on them.
    const char* captions[] = {"順番", "", "レ", "点数", "位", "本", "率", "空"};
    for (int c = 0; c < 8; ++c)
        table->addWidget(new QLabel(QString::fromUtf8(captions[c])), 0, c, Qt::AlignRight);
    for (int row = 0; row < 10; ++row) {
        for (int c = 0; c < 8; ++c) {
            // Column 0 gets its fixed order number here (row 3 shows 4) and render never rewrites
            // it; the other columns start empty.
            auto* label = new QLabel(c == 0 ? QString::number(row + 1) : QString());
            label->setFont(FixedPitchFont());
            // Column 1 is wider and left-aligned, and every other column is right-aligned.
            label->setMinimumWidth(c == 1 ? 80 : 24);
            label->setAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                       : Qt::AlignRight | Qt::AlignVCenter);
            batting_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = label;
            table->addWidget(label, row + 1, c);
        }
    }
    layout->addLayout(table);

    auto* panel = new QGroupBox(QStringLiteral("現在の順位"));
    auto* rank = new QGridLayout(panel);
    // The caption spans columns 2 to 4, over each row's あと, difference and 点 labels.
    rank->addWidget(new QLabel(QStringLiteral("各順位までの点数")), 0, 2, 1, 3);
    for (int row = 0; row < 10; ++row) {
        const auto r = static_cast<std::size_t>(row);
        rankNumbers_[r] = new QLabel(QString::number(row + 1));
        names_[r] = new QLabel;
        names_[r]->setObjectName(QStringLiteral("lblJ_Name_%1").arg(row));
        names_[r]->setMinimumWidth(90);
        // Auto-fill makes a background colour painted on the name label actually show.
        names_[r]->setAutoFillBackground(true);
        before_[r] = new QLabel(QStringLiteral("あと"));
        differences_[r] = new QLabel;
        differences_[r]->setObjectName(QStringLiteral("lblNokori_%1").arg(row));
        differences_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        differences_[r]->setFont(FixedPitchFont());
        after_[r] = new QLabel(QStringLiteral("点"));
        rank->addWidget(rankNumbers_[r], row + 1, 0);
        rank->addWidget(names_[r], row + 1, 1);
        rank->addWidget(before_[r], row + 1, 2);
        rank->addWidget(differences_[r], row + 1, 3);
        rank->addWidget(after_[r], row + 1, 4);
    }
    layout->addWidget(panel);

    auto* up = new QGridLayout;
    up->addWidget(new QLabel(QStringLiteral("プレーヤー")), 0, 0);
    player_ = new QLabel;
    player_->setObjectName(QStringLiteral("lblPlayer"));
    up->addWidget(player_, 0, 1);
    up->addWidget(new QLabel(QStringLiteral("プレイレベル")), 1, 0);
    level_ = new QLabel;
    level_->setObjectName(QStringLiteral("lblLevel2"));
    up->addWidget(level_, 1, 1);
    layout->addLayout(up);

    auto* buttons = new QHBoxLayout;
    skip_ = new QPushButton(QStringLiteral("スキップ"));
    skip_->setObjectName(QStringLiteral("cmdSkip"));
    toMain_ = new QPushButton(QStringLiteral("ﾒｲﾝｳｨﾝﾄﾞｳへ"));
    toMain_->setObjectName(QStringLiteral("cmdMain"));
    for (QPushButton* b : {skip_, toMain_}) {
        b->setFocusPolicy(Qt::NoFocus);  // the game's keys belong to the main window
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Each callback is copied into its lambda; with this as the context object, the connection
    // ends when the window is destroyed.
    connect(skip_, &QPushButton::clicked, this, [skip] { skip(); });
    connect(toMain_, &QPushButton::clicked, this, [toMain] { toMain(); });
}

// The row must be 0–9 and the column 0–7, because the arrays are indexed with operator[], which
// does not check the range.
QLabel* LSubWindow::battingCell(int row, int column) const {
    return batting_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void LSubWindow::render(const PennantMatch& match, const PlayerDirectory& players) {
    title_->setText(QStringLiteral("第%1試合").arg(match.matchInPlay()));
    const std::vector<PennantEntry>& entries = match.matchEntries();
    for (int row = 0; row < 10; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // Rows past the end of matchEntries are hidden. With 6 entries, rows 0–5 are shown and
        // filled, while rows 6–9 are hidden with their old text left in place.
        const bool used = r < entries.size();
        for (int c = 0; c < 8; ++c)
            batting_[r][static_cast<std::size_t>(c)]->setVisible(used);
        if (!used)
            continue;
        const BattingRow b = BattingRowOf(entries[r], players.nameOf(entries[r].playerCode));
        // Seven texts for columns 1 to 7 in the header's order; column c reads texts[c - 1], so
        // column 1 gets the name and column 7 the misses.
        const std::string texts[] = {b.name, b.level, b.score, b.rank, b.homeRuns, b.figure, b.misses};
        for (int c = 1; c < 8; ++c)
            batting_[r][static_cast<std::size_t>(c)]->setText(Q(texts[c - 1]));
    }
    const std::vector<RankPanelRow>& panel = match.rankPanel();
    for (int row = 0; row < 10; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // A row beyond the panel's size takes a default-constructed RankPanelRow, so all ten label
        // rows are written on every render.
        const RankPanelRow p = r < panel.size() ? panel[r] : RankPanelRow{};
        rankNumbers_[r]->setVisible(p.visible);
        names_[r]->setVisible(p.visible);
        names_[r]->setText(Q(p.name));
        // current wins over grey; a row with neither has its style sheet cleared, so colouring
        // from an earlier render does not stay on it.
        if (p.current)
            PaintLabel(names_[r], QColor(0, 0, 0), BgrColour(kCurrentRow));
        else if (p.grey)
            PaintLabel(names_[r], QColor(0, 0, 0), BgrColour(kPlayedRow));
        else
            names_[r]->setStyleSheet(QString());
        // The あと, difference and 点 labels show only when the row itself is visible and labelsShown
        // is set; the difference text is written either way.
        const bool labels = p.visible && p.labelsShown;
        before_[r]->setVisible(labels);
        differences_[r]->setVisible(labels);
        after_[r]->setVisible(labels);
        differences_[r]->setText(QString::number(p.difference));
    }
    player_->setText(Q(match.playerLabel()));
    level_->setText(Q(match.levelLabel()));
    skip_->setEnabled(match.skipEnabled());
}

// Every close request is ignored, whether it comes from the system menu or the window manager, so
// the window stays until its owner hides or deletes it.
void LSubWindow::closeEvent(QCloseEvent* event) {
    // Left only through "ﾒｲﾝｳｨﾝﾄﾞｳへ".
    event->ignore();
}

}  // namespace zephron::pennant
