// The match protocol as the main window keeps it: whether this program accepts matches
// (matchState), the request held during a ball, the opponent, and what each message, each
// user action in the match dialogs and the end of a ball do. The windows, the socket and the
// game are reached through the three small interfaces below, so the whole exchange runs here
// without Qt.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"
#include "network/model/ipv4_address.h"
#include "network/model/match_message.h"
#include "network/model/match_rules.h"
#include "network/model/match_texts.h"

namespace zephron::network {

enum class MatchState { Off = 0, Idle = 1, Engaged = 2, RequestHeld = 3 };

// Where an exchange stands while the state is Engaged.
enum class MatchStep {
    None,
    RequestSent,           // requester: waiting for "taiOK "/"taiNG "
    SettingConditions,     // requester: frmTaisenJoken2 open, buttons enabled
    ConditionsSent,        // requester: the five condition messages are out
    Presenting,            // requested: frmHentou open
    WaitingForConditions,  // requested: waiting for "taisem"
    ConfirmingConditions,  // requested: frmTaisenJoken open
    Agreed,                // both: the board is shown
};

// The sending and receiving endpoints.
class MatchLink {
  public:
    virtual ~MatchLink() = default;
    // Starts receiving; false (with a reason for the user) when the port cannot be bound.
    virtual bool open(std::string& reason) = 0;
    virtual void close() = 0;
    // Sends one datagram to the match port of `to`; false when it could not be sent.
    virtual bool send(const Ipv4& to, const std::string& datagram) = 0;
    virtual int port() const = 0;
};

// What the match needs of the game and the main window.
class MatchGame {
  public:
    virtual ~MatchGame() = default;
    virtual bool ballInPlay() = 0;
    // The main window's menus and the ball start, blocked while a match is agreed.
    virtual void holdInput() = 0;
    virtual void releaseInput() = 0;
    // The name this program sends in a request and shows on the board (UTF-8).
    virtual std::string playerName() = 0;
    // Settings record 30.
    virtual void storeAccepting(bool on) = 0;
};

// The received conditions as frmTaisenJoken shows them.
struct ReceivedConditions {
    std::string ownOrder;                 // row "あなた"
    std::string opponentOrder;            // row "相手"
    std::optional<int> ownHandicap;       // lblHandy(1), from "taihd2"
    std::optional<int> opponentHandicap;  // lblHandy(2), from "taihd1"
    std::optional<int> points;            // lblPoint(1) and (2)
    std::string message;                  // txtKomento
    // The three values as they arrived, shown even when out of range.
    std::string ownHandicapText;
    std::string opponentHandicapText;
    std::string pointsText;
};

// Why the received conditions cannot be accepted (the confirmation shows it and keeps "はい"
// disabled), or nullopt when they can.
std::optional<std::string> ConditionsProblem(const ReceivedConditions& conditions);
// All three values have arrived in range: only then can they be accepted.
bool ConditionsComplete(const ReceivedConditions& conditions);

// A requester's name as the request prompt and the board show it: control characters left out,
// trimmed, and cut to the five characters a player name has, never inside a character.
std::string RequesterName(const std::string& payloadUtf8);
constexpr std::size_t kPlayerNameCharacters = 5;

// The match windows: opened, changed and closed when the exchange says so.
class MatchScreens {
  public:
    virtual ~MatchScreens() = default;
    // mnuTaisenAccept's check mark and mnuTaisen's availability.
    virtual void acceptingChanged(bool on) = 0;
    // frmTsushin
    virtual void opponentFound(const std::string& row) = 0;
    virtual void requestButtonEnabled(bool enabled) = 0;
    virtual void closeOpponentDialog() = 0;
    // frmTaisenJoken2
    virtual void openConditions() = 0;
    virtual void conditionButtonsEnabled(bool enabled) = 0;
    virtual void conditionsReply(const std::string& text) = 0;
    virtual void closeConditions() = 0;
    // frmHentou
    virtual void presentRequest(const std::string& requester) = 0;
    virtual void requestCountdown(const std::string& text) = 0;
    virtual void closeRequest() = 0;
    // frmMsg
    virtual void showWait(const WaitText& text) = 0;
    virtual void closeWait() = 0;
    // frmTaisenJoken
    virtual void openConfirmation(const ReceivedConditions& conditions) = 0;
    virtual void updateConfirmation(const ReceivedConditions& conditions) = 0;
    virtual void closeConfirmation() = 0;
    // frmTaisen
    virtual void showBoard(const MatchBoard& board) = 0;
};

// The conditions both sides agreed on, as this side sees them.
struct Agreement {
    bool requester = false;  // this side sent the request and the conditions
    bool ownBatsFirst = true;
    int ownHandicap = 0;
    int opponentHandicap = 0;
    int points = 0;
};

class MatchSession {
  public:
    static constexpr int kAnswerSeconds = 15;

    MatchSession(MatchLink& link, MatchGame& game, MatchScreens& screens, core::Prompter& prompter,
                 core::Scheduler& scheduler, Ipv4 ownAddress);
    ~MatchSession();

    // Start-up: the stored accept setting switches accepting on as the menu does.
    void start(bool acceptSetting);
    // mnuTaisenAccept.
    void toggleAccepting();
    void setAccepting(bool on, bool store);

    // One datagram from the receiving endpoint and the address it came from; malformed ones
    // are dropped, and so are play messages whose sender field names another address.
    void received(std::string_view datagram, const Ipv4& source);
    // The end of a ball (PresentHeldRequest).
    void ballSettled();

    // frmTsushin: "対戦相手を探す" with the selected rows of lstIP1, "対戦を申し込む" with the
    // first selected row of lstIP2, and the dialog closed.
    void search(const std::vector<std::string>& rows);
    void request(const std::string& foundRow);
    void opponentDialogClosed();
    // frmHentou: "はい" / "いいえ" (the count-down declines by itself).
    void answerRequest(bool accept);
    // frmTaisenJoken2: "決定" and "対戦をやめる".
    void sendConditions(const MatchConditions& conditions);
    void stopMatch();
    // frmTaisenJoken: "はい" / "いいえ" with the reply message.
    void answerConditions(bool accept, const std::string& reply);
    // frmTaisen closed: the match is over, the menus and the ball start come back.
    void boardClosed();

    MatchState state() const { return state_; }
    MatchStep step() const { return step_; }
    bool accepting() const { return state_ != MatchState::Off; }
    const Ipv4& ownAddress() const { return own_; }
    const std::optional<Ipv4>& opponentAddress() const { return opponentAddress_; }
    const std::string& opponentName() const { return opponentName_; }
    const std::optional<MatchMessage>& heldRequest() const { return held_; }
    const ReceivedConditions& receivedConditions() const { return received_; }
    // Set when the match is agreed (the board is shown).
    const std::optional<Agreement>& agreement() const { return agreement_; }
    // Where the play messages go: only those from the opponent of the last agreed match (the
    // board may have closed while the end of that match is still being acknowledged).
    void setPlayReceiver(std::function<void(const MatchMessage&)> receiver) {
        playReceiver_ = std::move(receiver);
    }
    // Sends a play datagram to the agreed opponent; false when there is none or it cannot be sent.
    bool sendPlay(const std::string& datagram);
    // The play is over: the menus and the ball start come back while the board stays up.
    void playEnded();

  private:
    void handle(const MatchMessage& message);
    void onRequest(const MatchMessage& message);
    void present(const MatchMessage& request, bool wasHeld);
    void countdownTick();
    void onConditionField(const MatchMessage& message);
    bool fromPeer(const MatchMessage& message);
    void send(const Ipv4& to, MessageKind kind, std::string_view payload = {});
    void endExchange();
    void holdInput();
    void releaseInput();
    void cancelCountdown();

    MatchLink& link_;
    MatchGame& game_;
    MatchScreens& screens_;
    core::Prompter& prompter_;
    core::Scheduler& scheduler_;
    Ipv4 own_;

    MatchState state_ = MatchState::Off;
    MatchStep step_ = MatchStep::None;
    std::optional<MatchMessage> held_;
    std::optional<MatchMessage> presented_;
    bool presentedWasHeld_ = false;
    std::optional<Ipv4> opponentAddress_;
    // The header address the other program writes; pinned by its first answer so that later
    // messages of the exchange are taken only from it.
    std::optional<Ipv4> peerHeader_;
    std::string opponentName_;
    std::vector<std::string> searchedRows_;
    std::vector<std::string> foundRows_;
    MatchConditions sent_;
    ReceivedConditions received_;
    bool inputHeld_ = false;
    int countdown_ = 0;
    std::optional<core::Scheduler::Id> countdownTimer_;
    bool sendFailureShown_ = false;
    std::optional<Agreement> agreement_;
    std::optional<Ipv4> playPeer_;  // the opponent of the last agreed match
    std::function<void(const MatchMessage&)> playReceiver_;
};

}  // namespace zephron::network
