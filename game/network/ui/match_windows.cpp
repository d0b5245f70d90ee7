/*
 * Keeps at most one of each match dialog and the board, each held in a QPointer that reads null
 * once its widget is deleted. The session drives it: each open call dismisses the previous dialog
 * of its kind first, each update does nothing when that dialog is not up, and each close clears
 * the pointer. Dialogs are parented to the opponent dialog while it is up, so they appear over it.
 * Board shown and closed are passed to two callbacks and to the session.
 */
#include "network/ui/match_windows.h"

namespace zephron::network {
namespace {

// Closed through dismiss, which lets the close through, and cleared at once so later updates find
// nothing.
template <class Window>
void dismiss(QPointer<Window>& window) {
    if (window)
        window->dismiss();
    window = nullptr;
}

}  // namespace

MatchWindows::MatchWindows(QWidget* owner, core::Prompter& prompter, OpponentFile& file,
                           std::vector<std::string> localAddresses, QAction* acceptEntry, QAction* matchEntry)
    : owner_(owner),
      prompter_(prompter),
      file_(file),
      localAddresses_(std::move(localAddresses)),
      acceptEntry_(acceptEntry),
      matchEntry_(matchEntry) {}

MatchWindows::~MatchWindows() {
    // The windows outlive nothing of the session: close them without telling it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{opponent_, prompt_, conditions_, confirmation_, wait_, board_}) {
        if (w) {
            // Disconnected first so a closing window does not call into this object while it is
            // destroyed; deletion waits for the event loop.
            w->disconnect(this);
            w->hide();
            w->deleteLater();
        }
    }
}

// The window the next one opens over: the opponent dialog while it is up.
QWidget* MatchWindows::top() const {
    if (opponent_)
        return opponent_;
    return owner_;
}

void MatchWindows::openOpponentDialog() {
    // Only while accepting; a second call raises the open dialog instead of making another.
    if (!session_ || !session_->accepting())
        return;
    if (opponent_) {
        opponent_->raise();
        opponent_->activateWindow();
        return;
    }
    opponent_ = new OpponentWindow(*session_, file_, localAddresses_, prompter_, owner_);
    connect(opponent_, &OpponentWindow::closed, this, [this] { opponent_ = nullptr; });
    opponent_->show();
}

void MatchWindows::acceptingChanged(bool on) {
    if (acceptEntry_)
        acceptEntry_->setChecked(on);
    if (matchEntry_)
        matchEntry_->setEnabled(on);
}

void MatchWindows::opponentFound(const std::string& row) {
    if (opponent_)
        opponent_->addFound(QString::fromStdString(row));
}

void MatchWindows::requestButtonEnabled(bool enabled) {
    if (opponent_)
        opponent_->setRequestEnabled(enabled);
}

void MatchWindows::closeOpponentDialog() {
    if (opponent_)
        opponent_->close();
    opponent_ = nullptr;
}

void MatchWindows::openConditions() {
    dismiss(conditions_);
    // openConditions, presentRequest and openConfirmation use session_ without a check, so it must
    // be set before they are called.
    conditions_ = new ConditionsWindow(*session_, prompter_, top());
    conditions_->show();
}

void MatchWindows::conditionButtonsEnabled(bool enabled) {
    if (conditions_)
        conditions_->setButtonsEnabled(enabled);
}

void MatchWindows::conditionsReply(const std::string& text) {
    if (conditions_)
        conditions_->setReply(QString::fromStdString(text));
}

void MatchWindows::closeConditions() {
    dismiss(conditions_);
}

void MatchWindows::presentRequest(const std::string& requester) {
    dismiss(prompt_);
    prompt_ = new RequestPromptWindow(*session_, QString::fromStdString(requester), top());
    prompt_->show();
}

void MatchWindows::requestCountdown(const std::string& text) {
    if (prompt_)
        prompt_->setCountdown(QString::fromStdString(text));
}

void MatchWindows::closeRequest() {
    dismiss(prompt_);
}

void MatchWindows::showWait(const WaitText& text) {
    dismiss(wait_);
    wait_ = new WaitWindow(text, top());
    wait_->show();
}

void MatchWindows::closeWait() {
    dismiss(wait_);
}

void MatchWindows::openConfirmation(const ReceivedConditions& conditions) {
    dismiss(confirmation_);
    confirmation_ = new ConfirmConditionsWindow(*session_, top());
    confirmation_->fill(conditions);
    confirmation_->show();
}

void MatchWindows::updateConfirmation(const ReceivedConditions& conditions) {
    if (confirmation_)
        confirmation_->fill(conditions);
}

void MatchWindows::closeConfirmation() {
    dismiss(confirmation_);
}

void MatchWindows::showBoard(const MatchBoard& board) {
    if (board_) {
        // The old board is disconnected before closing, so its closed signal neither clears board_
        // for the new board nor runs the closing callbacks.
        board_->disconnect(this);
        board_->close();
    }
    board_ = new BoardWindow(owner_);
    board_->fill(board);
    // Order on close: the pointer is cleared, then the close callback runs, then the session hears
    // of it.
    connect(board_, &BoardWindow::closed, this, [this] {
        board_ = nullptr;
        if (boardClosed_)
            boardClosed_();
        if (session_)
            session_->boardClosed();
    });
    board_->show();
    // boardShown_ runs after show, with the board already filled.
    if (boardShown_)
        boardShown_();
}

}  // namespace zephron::network
