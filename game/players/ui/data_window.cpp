/*
 * Builds the per-ball window: a grid of ten point and pitch labels, a five-row colour legend, and
 * a column of replay buttons. It renders the engine's view state into these widgets. Each button
 * calls the engine and then sync, and sync redraws only when the view's revision differs from the
 * last one drawn. The replay column and the window's own visibility both follow the view, not the
 * user.
 */
#include "players/ui/data_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "kit/window_placement.h"
#include "players/ui/file_dialog_window.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

// The view width from which the replay column is shown; narrower views hide it and shrink the
// window.
constexpr int kWidthWithReplays = 7065;

}  // namespace

DataWindow::DataWindow(GameEngine& engine, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), engine_(engine) {
    setObjectName(QStringLiteral("frmData"));
    // Beside the main window, so that the replayed ball stays in sight.
    new kit::BesideParent(this);
    auto* outer = new QHBoxLayout(this);
    auto* list = new QGridLayout;
    outer->addLayout(list);
    for (int ball = 1; ball <= 10; ++ball) {
        const auto i = static_cast<std::size_t>(ball - 1);
        // Row ball-1 holds the ball number, its points, the 点 unit and the pitch name in columns
        // 0-3. Rows 0-9 are the balls, row 10 stays empty and rows 11-15 hold the legend.
        list->addWidget(new QLabel(QString::number(ball), this), ball - 1, 0);
        points_[i] = new QLabel(this);
        points_[i]->setObjectName(QStringLiteral("lblTensu_%1").arg(ball - 1));
        points_[i]->setMinimumWidth(36);
        points_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list->addWidget(points_[i], ball - 1, 1);
        list->addWidget(new QLabel(QStringLiteral("点"), this), ball - 1, 2);
        pitches_[i] = new QLabel(this);
        pitches_[i]->setObjectName(QStringLiteral("lblKyushu_%1").arg(ball - 1));
        FitLongestPitchName(pitches_[i]);
        list->addWidget(pitches_[i], ball - 1, 3);
    }
    for (int c = 0; c < 5; ++c) {
        const auto pointClass = static_cast<PointClass>(c);
        auto* box = new QLabel(this);
        box->setFixedSize(14, 14);
        PaintBackground(box, ClassColour(pointClass));
        // The legend follows PointClass order, from HomeRun at c = 0 to Miss at c = 4, each swatch
        // beside its caption spanning columns 1-3.
        list->addWidget(box, 11 + c, 0);
        list->addWidget(new QLabel(QString::fromUtf8(PointClassCaption(pointClass)), this), 11 + c, 1, 1, 3);
    }

    replayColumn_ = new QWidget(this);
    auto* column = new QVBoxLayout(replayColumn_);
    for (int ball = 1; ball <= 10; ++ball) {
        auto* b = new QPushButton(QString::number(ball) + QStringLiteral("球目再生"), replayColumn_);
        b->setObjectName(QStringLiteral("cmdPlay_%1").arg(ball - 1));
        // ball is captured by value, so the button for ball 3 always replays ball 3; the sync
        // afterwards shows whatever state the engine moved to.
        connect(b, &QPushButton::clicked, this, [this, ball] {
            engine_.PlayRecordedBall(ball);
            sync();
        });
        play_[static_cast<std::size_t>(ball - 1)] = b;
        column->addWidget(b);
    }
    playAll_ = new QPushButton(replayColumn_);
    playAll_->setObjectName(QStringLiteral("cmdPlay_All"));
    connect(playAll_, &QPushButton::clicked, this, [this] {
        engine_.TogglePlayAll();
        sync();
    });
    column->addWidget(playAll_);
    back_ = new QPushButton(QStringLiteral("終了"), replayColumn_);
    back_->setObjectName(QStringLiteral("cmdBack"));
    connect(back_, &QPushButton::clicked, this, [this] {
        engine_.LeaveReplay();
        sync();
    });
    column->addWidget(back_);
    outer->addWidget(replayColumn_);
    // The keyboard belongs to the game: keys on these buttons are dropped.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->installEventFilter(this);

    // shown_ starts at the largest uint64 value, so this first sync fills the window unless the
    // revision happens to equal it.
    sync();
}

void DataWindow::sync() {
    const ViewState& v = engine_.view();
    // An unchanged revision means nothing to redraw, so the repeated calls after each main-window
    // update set no widget.
    if (v.revision == shown_)
        return;
    shown_ = v.revision;
    const DataWindowView& d = v.data;
    setWindowTitle(QString::fromStdString(d.caption));
    for (std::size_t i = 0; i < 10; ++i) {
        const BallRowView& row = v.rows[i];
        points_[i]->setText(QString::fromStdString(row.points));
        PaintBackground(points_[i], SwatchColour(row.pointsBack));
        pitches_[i]->setText(QString::fromStdString(row.pitchName));
        PaintText(pitches_[i], row.pitchNameRed ? QColor(Qt::red) : QColor(Qt::black));
        play_[i]->setEnabled(d.replayButtonsEnabled);
    }
    playAll_->setEnabled(d.playAllEnabled);
    playAll_->setText(QString::fromStdString(d.playAllCaption));
    back_->setEnabled(d.backEnabled);
    const bool wide = d.width >= kWidthWithReplays;
    // The column is toggled and the window resized only when the column's state differs, so
    // adjustSize runs only when the layout really changes.
    if (replayColumn_->isVisibleTo(this) != wide) {
        replayColumn_->setVisible(wide);
        adjustSize();
    }
    if (isVisible() != d.visible)
        setVisible(d.visible);
}

bool DataWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the key event before the button sees it; every other event goes on
    // to the default handling.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return true;
    return QWidget::eventFilter(watched, event);
}

// No close box: the window closes only through 終了 or the menu.
void DataWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; it hides only when sync finds the view's visible
    // flag false.
    event->ignore();
}

}  // namespace zephron::players
