/*
 * Passes the match play's calls on to windows. The board and its status line come from attach, and
 * one pitch choice window is open per pitch. The batter's ball goes to the BallPlayer with a
 * callback back into play, and the end goes to the board and a message box. attach must come
 * before choosePitch or playBall, which use play_ directly.
 */
#include "network/ui/play_screens.h"

#include <QTimer>

namespace zephron::network {

PlayScreens::PlayScreens(QWidget* owner, core::Prompter& prompter, BallPlayer ballPlayer)
    : owner_(owner), prompter_(prompter), ballPlayer_(std::move(ballPlayer)) {}

PlayScreens::~PlayScreens() {
    if (choice_)
        choice_->dismiss();
}

void PlayScreens::attach(MatchPlay& play, BoardWindow* board) {
    play_ = &play;
    board_ = board;
}

void PlayScreens::boardChanged(const MatchBoard& board) {
    if (board_)
        board_->fill(board);
}

void PlayScreens::choosePitch(int ball, int remainingPoints, bool chanceBall) {
    // Any earlier choice window is dismissed first, so at most one is open.
    pitchChosen();
    choice_ = new PitchChoiceWindow(ball, remainingPoints, chanceBall, MatchPlay::kChoiceSeconds,
                                    board_ ? static_cast<QWidget*>(board_) : owner_);
    MatchPlay* play = play_;
    choice_->onThrow([play](const core::PitchRecord& pitch) { play->choose(pitch); });
    choice_->onFree([play] { play->chooseFree(); });
    choice_->show();
    choice_->raise();
    choice_->activateWindow();
}

void PlayScreens::pitchChosen() {
    if (choice_)
        choice_->dismiss();
    choice_ = nullptr;
}

void PlayScreens::status(const std::string& text) {
    if (board_)
        board_->setStatus(QString::fromStdString(text));
}

void PlayScreens::playBall(int ball, const PitchChoice& choice, bool chanceBall) {
    if (!ballPlayer_)
        return;
    MatchPlay* play = play_;
    ballPlayer_(ball, choice, chanceBall, [play](int swingIndex) { play->swung(swingIndex); });
    // The game window comes to the front once the ball is handed over, so the batter can play it.
    if (owner_) {
        owner_->raise();
        owner_->activateWindow();
    }
}

void PlayScreens::ended(PlayEnd end, const std::string& message) {
    pitchChosen();
    if (board_)
        board_->setStatus(QString::fromStdString(message), true);
    if (endedHandler_)
        endedHandler_(end);
    core::Message box;
    box.title = "対戦終了";
    box.text = message;
    // A finished match gets an information box; any other end gets a warning.
    box.icon = end == PlayEnd::Finished ? core::MessageIcon::Information : core::MessageIcon::Warning;
    // Shown once the message that ended the match has been handled, not inside it.
    QTimer::singleShot(0, this, [this, box] { prompter_.ask(box); });
}

}  // namespace zephron::network
