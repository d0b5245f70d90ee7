// The match windows as the protocol drives them: each is opened, changed and closed when the
// session says so, and forwards its buttons to the session.
#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "network/model/match_session.h"
#include "network/model/opponent_file.h"
#include "network/ui/board_window.h"
#include "network/ui/conditions_windows.h"
#include "network/ui/opponent_window.h"
#include "network/ui/request_prompt_window.h"
#include "network/ui/wait_window.h"

namespace zephron::network {

class MatchWindows final : public QObject, public MatchScreens {
    Q_OBJECT
  public:
    // `owner` is the main window the windows open over; the two menu entries may be null (tests).
    MatchWindows(QWidget* owner, core::Prompter& prompter, OpponentFile& file,
                 std::vector<std::string> localAddresses, QAction* acceptEntry, QAction* matchEntry);
    ~MatchWindows() override;

    void attach(MatchSession& session) { session_ = &session; }
    // The board was shown (the match starts) or closed by the player.
    void onBoardShown(std::function<void()> handler) { boardShown_ = std::move(handler); }
    void onBoardClosed(std::function<void()> handler) { boardClosed_ = std::move(handler); }

    // mnuTaisen: the opponent dialog, while accepting.
    void openOpponentDialog();

    OpponentWindow* opponentWindow() const { return opponent_; }
    RequestPromptWindow* requestPrompt() const { return prompt_; }
    ConditionsWindow* conditionsWindow() const { return conditions_; }
    ConfirmConditionsWindow* confirmationWindow() const { return confirmation_; }
    WaitWindow* waitWindow() const { return wait_; }
    BoardWindow* boardWindow() const { return board_; }

    void acceptingChanged(bool on) override;
    void opponentFound(const std::string& row) override;
    void requestButtonEnabled(bool enabled) override;
    void closeOpponentDialog() override;
    void openConditions() override;
    void conditionButtonsEnabled(bool enabled) override;
    void conditionsReply(const std::string& text) override;
    void closeConditions() override;
    void presentRequest(const std::string& requester) override;
    void requestCountdown(const std::string& text) override;
    void closeRequest() override;
    void showWait(const WaitText& text) override;
    void closeWait() override;
    void openConfirmation(const ReceivedConditions& conditions) override;
    void updateConfirmation(const ReceivedConditions& conditions) override;
    void closeConfirmation() override;
    void showBoard(const MatchBoard& board) override;

  private:
    QWidget* top() const;

    QWidget* owner_;
    core::Prompter& prompter_;
    OpponentFile& file_;
    std::vector<std::string> localAddresses_;
    QPointer<QAction> acceptEntry_;
    QPointer<QAction> matchEntry_;
    MatchSession* session_ = nullptr;
    QPointer<OpponentWindow> opponent_;
    QPointer<RequestPromptWindow> prompt_;
    QPointer<ConditionsWindow> conditions_;
    QPointer<ConfirmConditionsWindow> confirmation_;
    QPointer<WaitWindow> wait_;
    QPointer<BoardWindow> board_;
    std::function<void()> boardShown_;
    std::function<void()> boardClosed_;
};

}  // namespace zephron::network
