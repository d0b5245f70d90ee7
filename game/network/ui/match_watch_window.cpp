/*
 * Plays a saved MatchRecord back on a BoardWindow. MatchWatch holds the record and how many balls
 * are shown; show(count) moves it and repaints the board, the status line and which buttons work,
 * and play(true) arms a scheduler timer that shows one more ball and re-arms itself until the last
 * ball. The object is a QObject child of the board, so it is deleted with the board, and its
 * destructor cancels a pending timer so no tick runs after that.
 */
#include "network/ui/match_watch_window.h"

#include <QHBoxLayout>

namespace zephron::network {

// The board is parented to parent and this object to the board; the returned pointer stays valid
// only while the board lives.
MatchWatchWindow* MatchWatchWindow::open(MatchRecord record, core::Scheduler& scheduler, QWidget* parent) {
    auto* board = new BoardWindow(parent);
    auto* watch = new MatchWatchWindow(std::move(record), scheduler, board);
    board->show();
    board->raise();
    board->activateWindow();
    watch->play(true);
    return watch;
}

MatchWatchWindow::MatchWatchWindow(MatchRecord record, core::Scheduler& scheduler, BoardWindow* board)
    : QObject(board), watch_(std::move(record)), scheduler_(scheduler), board_(board) {
    board_->setObjectName("frmKansen");
    board_->setWindowTitle(QStringLiteral("対戦の記録"));
    auto* row = new QHBoxLayout;
    cmdSaisho_ = button("|◀ 最初", "cmdSaisho");
    cmdMae_ = button("◀ 前の球", "cmdMae");
    cmdSaisei_ = button("再生", "cmdSaisei");
    cmdTsugi_ = button("次の球 ▶", "cmdTsugi");
    cmdSaigo_ = button("最後 ▶|", "cmdSaigo");
    for (QPushButton* b : {cmdSaisho_, cmdMae_, cmdSaisei_, cmdTsugi_, cmdSaigo_})
        row->addWidget(b);
    board_->addControls(row);
    // Room for the ball's line, the result and a disagreement of the record, each a line.
    QLabel* status = board_->status();
    status->setMinimumHeight(status->fontMetrics().lineSpacing() * 3 + status->margin() * 2);
    // A step by hand stops the playing.
    const auto stepTo = [this](auto count) {
        return [this, count] {
            play(false);
            show(count());
        };
    };
    connect(cmdSaisho_, &QPushButton::clicked, this, stepTo([] { return 0; }));
    connect(cmdMae_, &QPushButton::clicked, this, stepTo([this] { return watch_.shown() - 1; }));
    connect(cmdTsugi_, &QPushButton::clicked, this, stepTo([this] { return watch_.shown() + 1; }));
    connect(cmdSaigo_, &QPushButton::clicked, this, stepTo([this] { return watch_.balls(); }));
    connect(cmdSaisei_, &QPushButton::clicked, this, [this] {
        // At the end, playing starts again from the first ball.
        if (!playing() && watch_.atEnd())
            show(0);
        play(!playing());
    });
    show(0);
}

MatchWatchWindow::~MatchWatchWindow() {
    if (timer_)
        scheduler_.cancel(*timer_);
}

QPushButton* MatchWatchWindow::button(const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), board_);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The board, the line and the buttons follow the balls shown.
void MatchWatchWindow::show(int count) {
    watch_.show(count);
    board_->fill(watch_.board());
    QString text = QString::fromStdString(watch_.line());
    // Only at the end does the status add the result and the first disagreement found in the
    // record.
    if (watch_.atEnd()) {
        text += QLatin1Char('\n') + QString::fromStdString(watch_.result());
        if (!watch_.problems().empty())
            text += QStringLiteral("\nこの記録には計算と合わないところがあります：") +
                    QString::fromStdString(watch_.problems().front());
    }
    board_->setStatus(text, watch_.atEnd());
    cmdSaisho_->setEnabled(watch_.shown() > 0);
    cmdMae_->setEnabled(watch_.shown() > 0);
    cmdTsugi_->setEnabled(!watch_.atEnd());
    cmdSaigo_->setEnabled(!watch_.atEnd());
}

// Any pending tick is cancelled first, so at most one timer runs. With 10 balls and 9 shown, the
// tick shows the tenth, play(true) finds atEnd, arms nothing, and the caption returns to 再生.
void MatchWatchWindow::play(bool on) {
    if (timer_)
        scheduler_.cancel(*timer_);
    timer_.reset();
    if (on && !watch_.atEnd()) {
        timer_ = scheduler_.after(kBallMillis, [this] {
            timer_.reset();
            show(watch_.shown() + 1);
            play(true);
        });
    }
    cmdSaisei_->setText(playing() ? QStringLiteral("一時停止") : QStringLiteral("再生"));
}

}  // namespace zephron::network
