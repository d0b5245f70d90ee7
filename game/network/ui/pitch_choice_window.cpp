/*
 * Builds the pitch choice window from three radio-button columns, one per pitch table; the checked
 * ids of the columns make up the pitch that selected() returns. Every click, and every tick of a
 * one-second timer, runs refresh, which prices that pitch with PitchCost, shows the cost and the
 * seconds left, and enables 投げる only while the price is affordable. 投げる hands selected() to the
 * throw handler and おまかせ calls the free handler; either button does nothing when its handler is
 * unset. The countdown only changes the label and never throws anything itself.
 */
#include "network/ui/pitch_choice_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kit/window_placement.h"
#include "network/model/match_pitch.h"
#include "pitchers/model/pitch_editor.h"

namespace zephron::network {
namespace {

// One table as a column of radio buttons "caption (price)", id = the row's index.
QButtonGroup* tableColumn(pitchers::PitchTable table, const char* objectPrefix, int remaining,
                          QWidget* parent, QHBoxLayout* into) {
    // Each button's id is its row index, so checkedId() is the table index that goes into
    // PitchRecord; for example, row 2 of Speed is named optSpeed_2.
    auto* box = new QGroupBox(QString::fromUtf8(pitchers::TableCaption(table)), parent);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    const pitchers::TableRow* rows = pitchers::TableRows(table);
    for (int i = 0; i < pitchers::TableRowCount(table); ++i) {
        auto* button = new QRadioButton(
            QStringLiteral("%1 (%2)").arg(QString::fromUtf8(rows[i].caption)).arg(rows[i].cost), box);
        button->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(objectPrefix)).arg(i));
        // The other two tables each have a row that costs nothing, so a row is affordable alone.
        button->setEnabled(rows[i].cost <= remaining);
        group->addButton(button, i);
        column->addWidget(button);
    }
    column->addStretch();
    into->addWidget(box);
    // Start on the cheapest row.
    int cheapest = 0;
    for (int i = 1; i < pitchers::TableRowCount(table); ++i) {
        if (rows[i].cost < rows[cheapest].cost)
            cheapest = i;
    }
    group->button(cheapest)->setChecked(true);
    return group;
}

}  // namespace

PitchChoiceWindow::PitchChoiceWindow(int ball, int remainingPoints, bool chanceBall, int seconds,
                                     QWidget* parent)
    : FixedDialog(parent), remaining_(remainingPoints), secondsLeft_(seconds) {
    setObjectName("frmKyushu");
    setWindowTitle(QStringLiteral("球種の選択"));
    // The pitching side only waits meanwhile: the other windows stay usable.
    setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(this);
    // For example, ball 3 as a chance ball reads "3球目（チャンスボール） の球を選んで下さい".
    auto* title = new QLabel(QStringLiteral("%1球目%2 の球を選んで下さい")
                                 .arg(ball)
                                 .arg(chanceBall ? QStringLiteral("（チャンスボール）") : QString()),
                             this);
    title->setObjectName("lblKyu");
    layout->addWidget(title);
    auto* tables = new QHBoxLayout;
    speeds_ = tableColumn(pitchers::PitchTable::Speed, "optSpeed", remainingPoints, this, tables);
    stops_ = tableColumn(pitchers::PitchTable::Stop, "optStop", remainingPoints, this, tables);
    specials_ = tableColumn(pitchers::PitchTable::Special, "optSpecial", remainingPoints, this, tables);
    layout->addLayout(tables);
    auto* points = new QLabel(QStringLiteral("残ポ: %1ポイント").arg(remainingPoints), this);
    points->setObjectName("lblZanpo");
    layout->addWidget(points);
    lblCost_ = new QLabel(this);
    lblCost_->setObjectName("lblShohi");
    layout->addWidget(lblCost_);
    lblNokori_ = new QLabel(this);
    lblNokori_->setObjectName("lblNokori");
    layout->addWidget(lblNokori_);
    auto* buttons = new QHBoxLayout;
    cmdNageru_ = new QPushButton(QStringLiteral("投げる"), this);
    cmdNageru_->setObjectName("cmdNageru");
    auto* omakase = new QPushButton(QStringLiteral("おまかせ"), this);
    omakase->setObjectName("cmdOmakase");
    omakase->setToolTip(QStringLiteral("ポイントを使わずに球を決めます"));
    buttons->addWidget(cmdNageru_);
    buttons->addWidget(omakase);
    layout->addLayout(buttons);
    for (QButtonGroup* group : {speeds_, stops_, specials_})
        connect(group, &QButtonGroup::idClicked, this, [this] { refresh(); });
    connect(cmdNageru_, &QPushButton::clicked, this, [this] {
        if (throw_)
            throw_(selected());
    });
    connect(omakase, &QPushButton::clicked, this, [this] {
        if (free_)
            free_();
    });
    connect(&countdown_, &QTimer::timeout, this, [this] { countDown(); });
    // Ticks every 1000 ms; each tick takes one second off the count shown.
    countdown_.start(1000);
    // The first refresh fills the cost and time labels before the first tick arrives.
    refresh();
    kit::CentreOnScreen(this);
}

// Each group starts with one button checked, and the buttons within a group exclude each other, so
// each id names a row.
core::PitchRecord PitchChoiceWindow::selected() const {
    return {static_cast<std::int16_t>(speeds_->checkedId()), static_cast<std::int16_t>(stops_->checkedId()),
            static_cast<std::int16_t>(specials_->checkedId())};
}

void PitchChoiceWindow::refresh() {
    const int cost = PitchCost(selected());
    // A negative price counts as unaffordable. With 5 points left, a pitch costing 7 turns the
    // cost red and disables 投げる.
    const bool affordable = cost >= 0 && cost <= remaining_;
    lblCost_->setText(QStringLiteral("この球: %1ポイント").arg(cost));
    lblCost_->setStyleSheet(affordable ? QString() : QStringLiteral("color: red"));
    cmdNageru_->setEnabled(affordable);
    lblNokori_->setText(QStringLiteral("残り%1秒でおまかせになります").arg(secondsLeft_));
}

void PitchChoiceWindow::countDown() {
    // The count stops at zero and stays there until the window is dismissed.
    if (secondsLeft_ > 0)
        --secondsLeft_;
    refresh();
}

}  // namespace zephron::network
