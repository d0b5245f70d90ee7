/*
 * Drives the match exchange between two programs as a state machine on state_, which says whether
 * matches are accepted and whether one is under way, and step_, which says how far the current
 * exchange has got. Datagrams enter through received, which filters them and passes them to
 * handle; user actions in the dialogs enter through the public methods. Both move step_ forward,
 * send messages through send and open or close windows through MatchScreens. endExchange returns
 * every path to no exchange and releases the input held while one runs, and the answer countdown
 * runs on the scheduler one second at a time.
 */
#include "network/model/match_session.h"

#include <algorithm>

#include "network/model/opponent_file.h"

namespace zephron::network {
namespace {

// A number received in a condition message: plain digits within [low, high].
std::optional<int> readBounded(const std::string& text, int low, int high) {
    // Four digits at most keeps stoi from overflowing; leading zeros pass, so "0150" reads as 150,
    // while signs and spaces fail.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int v = std::stoi(text);
    if (v < low || v > high)
        return std::nullopt;
    return v;
}

// A received value as shown: control characters left out and at most a few characters, so
// that a long or broken value cannot stretch the window.
std::string shownValue(const std::string& text) {
    std::string clean;
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7F)
            clean += static_cast<char>(c);
    }
    // Counts characters by UTF-8 lead bytes (any byte not of the form 10xxxxxx) and cuts before
    // the ninth, so "123456789" is shown as "12345678…".
    std::size_t characters = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if ((static_cast<unsigned char>(clean[i]) & 0xC0) != 0x80 && ++characters > 8)
            return clean.substr(0, i) + "…";
    }
    return clean;
}

}  // namespace

std::optional<std::string> ConditionsProblem(const ReceivedConditions& c) {
    // Empty text means the value has not arrived yet, which is not a problem; text without a value
    // means it arrived out of range. When both handicaps are bad, the own handicap's text is
    // named.
    const bool ownBad = !c.ownHandicapText.empty() && !c.ownHandicap;
    const bool opponentBad = !c.opponentHandicapText.empty() && !c.opponentHandicap;
    if (ownBad || opponentBad) {
        return "ハンデは0～1000の範囲でなければなりません（受け取った値：" +
               (ownBad ? c.ownHandicapText : c.opponentHandicapText) + "）";
    }
    if (!c.pointsText.empty() && !c.points)
        return "Pointは30～150の10刻みでなければなりません（受け取った値：" + c.pointsText + "）";
    return std::nullopt;
}

bool ConditionsComplete(const ReceivedConditions& c) {
    // Requires the parsed values, so a field that was never received, or was received out of
    // range, keeps acceptance blocked.
    return c.ownHandicap && c.opponentHandicap && c.points;
}

std::string RequesterName(const std::string& payloadUtf8) {
    std::string clean;
    for (unsigned char c : payloadUtf8) {
        if (c >= 0x20 && c != 0x7F)
            clean += static_cast<char>(c);
    }
    // Trims only spaces; a payload of nothing but spaces and control characters gives an empty
    // name.
    const std::size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    std::size_t characters = 0;
    // Cuts before the sixth character, counted by UTF-8 lead bytes, so a multibyte character is
    // never split.
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if ((static_cast<unsigned char>(clean[i]) & 0xC0) != 0x80 && ++characters > kPlayerNameCharacters)
            return clean.substr(0, i);
    }
    return clean;
}

// Holds references to the five collaborators, so each of them must outlive the session.
MatchSession::MatchSession(MatchLink& link, MatchGame& game, MatchScreens& screens, core::Prompter& prompter,
                           core::Scheduler& scheduler, Ipv4 ownAddress)
    : link_(link),
      game_(game),
      screens_(screens),
      prompter_(prompter),
      scheduler_(scheduler),
      own_(ownAddress) {}

MatchSession::~MatchSession() {
    // Cancels a pending countdown tick, whose callback captures this session.
    cancelCountdown();
}

void MatchSession::start(bool acceptSetting) {
    // Opening the link is left to setAccepting; with the setting off, the menu is only told that
    // accepting is off.
    if (acceptSetting)
        setAccepting(true, false);
    else
        screens_.acceptingChanged(false);
}

void MatchSession::toggleAccepting() {
    setAccepting(!accepting(), true);
}

void MatchSession::setAccepting(bool on, bool store) {
    // Each user action starts a new run in which at most one send failure is prompted.
    sendFailureShown_ = false;
    if (on == accepting())
        return;
    if (on) {
        std::string reason;
        // On a bind failure the state stays Off, so received keeps dropping datagrams.
        if (!link_.open(reason)) {
            // Accepting stays off for this run; the stored choice is kept for the next start.
            screens_.acceptingChanged(false);
            prompter_.ask(PortUnavailableBox(link_.port(), reason));
            return;
        }
        state_ = MatchState::Idle;
        if (store)
            game_.storeAccepting(true);
        screens_.acceptingChanged(true);
        return;
    }
    // Turning accepting off during an exchange closes every exchange window before the exchange
    // ends; no message goes to the opponent.
    if (step_ != MatchStep::None) {
        cancelCountdown();
        screens_.closeRequest();
        screens_.closeWait();
        screens_.closeConfirmation();
        screens_.closeConditions();
    }
    endExchange();
    // The state is set after endExchange, since endExchange alone would leave RequestHeld as it
    // is.
    state_ = MatchState::Off;
    held_.reset();
    link_.close();
    if (store)
        game_.storeAccepting(false);
    screens_.acceptingChanged(false);
}

void MatchSession::received(std::string_view datagram, const Ipv4& source) {
    // While not accepting, every datagram is ignored, including play messages of an earlier match.
    if (state_ == MatchState::Off)
        return;
    sendFailureShown_ = false;
    const auto message = ParseDatagram(datagram);
    if (!message)
        return;
    // The play is taken only from where it says it comes from: its sender field alone would let
    // any machine on the network speak for the opponent (or hand the requested side a match id).
    if (IsPlayKind(message->kind) && message->sender != source)
        return;
    handle(*message);
}

void MatchSession::handle(const MatchMessage& m) {
    switch (m.kind) {
        case MessageKind::SearchCheck:
            // Only an idle program answers a search, echoing the received payload bytes; a program
            // that is engaged or holding a request stays silent.
            if (state_ == MatchState::Idle)
                link_.send(m.sender, FormatDatagramBytes(MessageKind::SearchReply, own_, m.payloadBytes));
            return;
        case MessageKind::SearchReply: {
            // Only the rows of the running search come back; anything else would put an address
            // of the sender's choosing into the list.
            const bool asked =
                std::find(searchedRows_.begin(), searchedRows_.end(), m.payload) != searchedRows_.end();
            const bool known = std::find(foundRows_.begin(), foundRows_.end(), m.payload) != foundRows_.end();
            // A repeated reply for the same row is shown only once.
            if (asked && !known) {
                foundRows_.push_back(m.payload);
                screens_.opponentFound(m.payload);
            }
            return;
        }
        case MessageKind::Request:
            onRequest(m);
            return;
        case MessageKind::RequestAccepted:
            if (step_ != MatchStep::RequestSent)
                return;
            // The first answer pins the peer header, so fromPeer drops later exchange messages
            // from any other sender.
            peerHeader_ = m.sender;
            step_ = MatchStep::SettingConditions;
            holdInput();
            prompter_.ask(RequestAcceptedBox());
            // The step is checked again once the prompt returns, so the conditions dialog opens
            // only if the exchange is still at that step.
            if (step_ == MatchStep::SettingConditions)
                screens_.openConditions();
            return;
        case MessageKind::RequestDeclined:
            if (step_ != MatchStep::RequestSent)
                return;
            endExchange();
            prompter_.ask(RequestDeclinedBox());
            screens_.requestButtonEnabled(true);
            return;
        case MessageKind::BattingOrder:
            if (step_ != MatchStep::WaitingForConditions || !fromPeer(m))
                return;
            screens_.closeWait();
            opponentAddress_ = m.sender;
            // Each batting order starts a new set of received conditions, so fields from a refused
            // round do not carry over; the own order is the opposite of the opponent's.
            received_ = {};
            received_.opponentOrder = NamesBatsFirst(m.payload) ? kBatsFirst : kBatsSecond;
            received_.ownOrder = NamesBatsFirst(m.payload) ? kBatsSecond : kBatsFirst;
            step_ = MatchStep::ConfirmingConditions;
            screens_.openConfirmation(received_);
            return;
        case MessageKind::RequesterHandicap:
        case MessageKind::RequestedHandicap:
        case MessageKind::PitchingPoints:
        case MessageKind::RequesterMessage:
            onConditionField(m);
            return;
        case MessageKind::ConditionsAccepted: {
            if (step_ != MatchStep::ConditionsSent || !fromPeer(m))
                return;
            step_ = MatchStep::Agreed;
            playPeer_ = opponentAddress_;
            screens_.closeWait();
            screens_.conditionsReply({});
            prompter_.ask(ConditionsAcceptedBox());
            if (step_ != MatchStep::Agreed)
                return;
            // On the requester side, the agreement and the board come from the conditions this
            // side sent, not from anything received.
            const bool ownFirst = sent_.requesterBatsFirst;
            agreement_ =
                Agreement{true, ownFirst, sent_.requesterHandicap, sent_.requestedHandicap, sent_.points};
            const MatchBoard board = FillBoard({game_.playerName(), sent_.requesterHandicap}, ownFirst,
                                               {opponentName_, sent_.requestedHandicap}, sent_.points);
            screens_.closeConditions();
            screens_.closeOpponentDialog();
            screens_.showBoard(board);
            return;
        }
        case MessageKind::ConditionsRefused:
            if (step_ != MatchStep::ConditionsSent || !fromPeer(m))
                return;
            // A refusal returns the requester to setting conditions, so it can edit them and send
            // again.
            step_ = MatchStep::SettingConditions;
            screens_.closeWait();
            screens_.conditionsReply({});
            prompter_.ask(ConditionsRefusedBox());
            if (step_ == MatchStep::SettingConditions)
                screens_.conditionButtonsEnabled(true);
            return;
        case MessageKind::ReplyMessage:
            if ((step_ == MatchStep::SettingConditions || step_ == MatchStep::ConditionsSent ||
                 step_ == MatchStep::Agreed) &&
                fromPeer(m)) {
                screens_.conditionsReply(TrimMessage(m.payload));
            }
            return;
        case MessageKind::MatchStopped:
            // Only the requested side reacts to a stop, and only in these steps; a stop at any
            // other step is ignored.
            if ((step_ != MatchStep::Presenting && step_ != MatchStep::WaitingForConditions &&
                 step_ != MatchStep::ConfirmingConditions) ||
                !fromPeer(m)) {
                return;
            }
            cancelCountdown();
            screens_.closeRequest();
            screens_.closeWait();
            screens_.closeConfirmation();
            endExchange();
            prompter_.ask(MatchStoppedBox());
            return;
        case MessageKind::PlayHello:
        case MessageKind::PlayPitch:
        case MessageKind::PlaySwing:
        case MessageKind::PlayResult:
        case MessageKind::PlayInvalid:
        case MessageKind::PlayAck:
        case MessageKind::PlayKeepAlive:
            // The play of the last agreed match, from its opponent only; also after the board
            // has closed, so that the end of the match can still be acknowledged.
            if (playPeer_ && m.sender == *playPeer_ && playReceiver_)
                playReceiver_(m);
            return;
    }
}

void MatchSession::onRequest(const MatchMessage& m) {
    if (state_ == MatchState::Engaged) {
        // Busy with another opponent: presenting a second request would mix two opponents'
        // conditions in one exchange. The requester hears a decline at once.
        send(m.sender, MessageKind::RequestDeclined);
        return;
    }
    // During a ball the request is held rather than shown; a newer request replaces a held one,
    // and ballSettled presents it later.
    if (game_.ballInPlay()) {
        state_ = MatchState::RequestHeld;
        held_ = m;
        return;
    }
    held_.reset();
    state_ = MatchState::Engaged;
    present(m, false);
}

void MatchSession::ballSettled() {
    if (state_ != MatchState::RequestHeld || !held_)
        return;
    const MatchMessage m = *held_;
    held_.reset();
    state_ = MatchState::Engaged;
    // Marked as held, so answerRequest does not open the wait window after an acceptance.
    present(m, true);
}

void MatchSession::present(const MatchMessage& request, bool wasHeld) {
    presented_ = request;
    presentedWasHeld_ = wasHeld;
    peerHeader_ = request.sender;
    opponentAddress_ = request.sender;
    opponentName_ = RequesterName(request.payload);
    step_ = MatchStep::Presenting;
    // Starts at kAnswerSeconds - 1 because 15 is shown now; the ticks then show 14 down to 0, and
    // the fifteenth tick, which shows 0, also declines.
    countdown_ = kAnswerSeconds - 1;
    screens_.presentRequest(opponentName_ + "(" + request.addressField + ")さん");
    screens_.requestCountdown(CountdownText(kAnswerSeconds));
    countdownTimer_ = scheduler_.after(1000, [this] { countdownTick(); });
}

void MatchSession::countdownTick() {
    // The fired timer's id is dropped first so that cancelCountdown does not cancel it; if the
    // request was answered meanwhile, no new tick is scheduled.
    countdownTimer_.reset();
    if (step_ != MatchStep::Presenting)
        return;
    screens_.requestCountdown(CountdownText(countdown_));
    --countdown_;
    if (countdown_ < 0) {
        answerRequest(false);
        return;
    }
    countdownTimer_ = scheduler_.after(1000, [this] { countdownTick(); });
}

void MatchSession::cancelCountdown() {
    if (countdownTimer_) {
        scheduler_.cancel(*countdownTimer_);
        countdownTimer_.reset();
    }
}

void MatchSession::answerRequest(bool accept) {
    if (step_ != MatchStep::Presenting || !presented_)
        return;
    sendFailureShown_ = false;
    cancelCountdown();
    screens_.closeRequest();
    const Ipv4 to = presented_->sender;
    // presented_ is cleared before any send, so a second answer stops at the guard above.
    presented_.reset();
    if (!accept) {
        // A decline ends the exchange before the decline is sent, so this side is free for new
        // requests even if sending fails.
        endExchange();
        send(to, MessageKind::RequestDeclined);
        return;
    }
    step_ = MatchStep::WaitingForConditions;
    // Input is held from acceptance until the exchange ends or the play ends.
    holdInput();
    send(to, MessageKind::RequestAccepted);
    if (!presentedWasHeld_ && step_ == MatchStep::WaitingForConditions)
        screens_.showWait(WaitForConditionsText());
}

void MatchSession::onConditionField(const MatchMessage& m) {
    if (step_ != MatchStep::ConfirmingConditions || !fromPeer(m))
        return;
    switch (m.kind) {
        // On this side the requester is the opponent, so a RequesterHandicap fills the opponent's
        // handicap and a RequestedHandicap fills the own handicap.
        case MessageKind::RequesterHandicap:
        case MessageKind::RequestedHandicap: {
            // Shown as received; a value out of range is kept out of the agreement and named
            // as the reason "はい" cannot be pressed.
            const bool opponents = m.kind == MessageKind::RequesterHandicap;
            (opponents ? received_.opponentHandicap : received_.ownHandicap) =
                readBounded(m.payload, 0, kMaxHandicap);
            (opponents ? received_.opponentHandicapText : received_.ownHandicapText) = shownValue(m.payload);
            break;
        }
        case MessageKind::PitchingPoints: {
            auto points = readBounded(m.payload, 30, 150);
            // Points must also be a multiple of 10: "40" is kept, while "35" is treated as out of
            // range.
            if (points && *points % 10 != 0)
                points.reset();
            received_.points = points;
            received_.pointsText = shownValue(m.payload);
            break;
        }
        default:
            // The only remaining kind routed here is the requester's message.
            received_.message = TrimMessage(m.payload);
            break;
    }
    // The confirmation is redrawn after every field, so values appear as they arrive.
    screens_.updateConfirmation(received_);
}

void MatchSession::search(const std::vector<std::string>& rows) {
    sendFailureShown_ = false;
    // Each search replaces the rows whose replies are accepted.
    searchedRows_.clear();
    foundRows_.clear();
    for (const std::string& row : rows) {
        const auto address = RowAddress(row);
        if (!address || !address->isUnicast())
            continue;
        // A name with bytes the other side refuses (an edited list file) is not asked for.
        const std::string datagram = FormatDatagram(MessageKind::SearchCheck, own_, row);
        // Formatting and then parsing this side's own datagram screens out rows the receiver would
        // reject.
        if (!ParseDatagram(datagram))
            continue;
        searchedRows_.push_back(row);
        // Sending goes on to later rows after a failure; only the first failure is prompted.
        if (!link_.send(*address, datagram) && !sendFailureShown_) {
            sendFailureShown_ = true;
            prompter_.ask(SendFailedBox());
        }
    }
}

void MatchSession::request(const std::string& foundRow) {
    sendFailureShown_ = false;
    // A request needs accepting to be on and no exchange to be running.
    if (state_ == MatchState::Off || step_ != MatchStep::None)
        return;
    const auto address = RowAddress(foundRow);
    if (!address || !address->isUnicast())
        return;
    state_ = MatchState::Engaged;
    step_ = MatchStep::RequestSent;
    opponentAddress_ = address;
    opponentName_ = RowName(foundRow);
    // Cleared so that the opponent's first answer pins the peer header.
    peerHeader_.reset();
    screens_.requestButtonEnabled(false);
    send(*address, MessageKind::Request, game_.playerName());
}

void MatchSession::opponentDialogClosed() {
    // Clearing the search lists means later search replies are ignored.
    searchedRows_.clear();
    foundRows_.clear();
    if (step_ == MatchStep::RequestSent) {
        // The other side may have said yes already and be waiting for the conditions.
        send(*opponentAddress_, MessageKind::MatchStopped);
        endExchange();
    }
}

void MatchSession::sendConditions(const MatchConditions& conditions) {
    if (step_ != MatchStep::SettingConditions)
        return;
    sendFailureShown_ = false;
    // sent_ keeps the trimmed message along with the values the agreement is built from when the
    // opponent accepts.
    sent_ = conditions;
    sent_.message = TrimMessage(conditions.message);
    step_ = MatchStep::ConditionsSent;
    screens_.conditionButtonsEnabled(false);
    const Ipv4 to = *opponentAddress_;
    // The five messages go in this order; the receiver starts a new set of conditions when the
    // batting order arrives.
    send(to, MessageKind::BattingOrder, sent_.requesterBatsFirst ? kBatsFirst : kBatsSecond);
    send(to, MessageKind::RequesterHandicap, std::to_string(sent_.requesterHandicap));
    send(to, MessageKind::RequestedHandicap, std::to_string(sent_.requestedHandicap));
    send(to, MessageKind::PitchingPoints, std::to_string(sent_.points));
    send(to, MessageKind::RequesterMessage, sent_.message);
    // The wait window opens only if the step is still ConditionsSent after the sends and any
    // failure prompt.
    if (step_ == MatchStep::ConditionsSent)
        screens_.showWait(WaitForConfirmationText());
}

void MatchSession::stopMatch() {
    if (step_ != MatchStep::SettingConditions && step_ != MatchStep::ConditionsSent)
        return;
    sendFailureShown_ = false;
    // The opponent is told before the windows close and the exchange ends.
    send(*opponentAddress_, MessageKind::MatchStopped);
    screens_.closeWait();
    screens_.closeConditions();
    endExchange();
    screens_.requestButtonEnabled(true);
}

void MatchSession::answerConditions(bool accept, const std::string& reply) {
    if (step_ != MatchStep::ConfirmingConditions)
        return;
    if (accept && (ConditionsProblem(received_) || !ConditionsComplete(received_)))
        return;  // never agree on values nobody proposed
    sendFailureShown_ = false;
    const Ipv4 to = *opponentAddress_;
    const std::string text = TrimMessage(reply);
    screens_.closeConfirmation();
    if (!accept) {
        // A refusal also sends the reply text and goes back to waiting for a new batting order.
        step_ = MatchStep::WaitingForConditions;
        send(to, MessageKind::ConditionsRefused);
        send(to, MessageKind::ReplyMessage, text);
        if (step_ == MatchStep::WaitingForConditions)
            screens_.showWait(WaitForConditionsText());
        return;
    }
    step_ = MatchStep::Agreed;
    playPeer_ = opponentAddress_;
    // The value_or(0) defaults are never reached here, since acceptance above required all three
    // values.
    agreement_ = Agreement{false, NamesBatsFirst(received_.ownOrder), received_.ownHandicap.value_or(0),
                           received_.opponentHandicap.value_or(0), received_.points.value_or(0)};
    send(to, MessageKind::ConditionsAccepted);
    send(to, MessageKind::ReplyMessage, text);
    const MatchBoard board =
        FillBoard({game_.playerName(), received_.ownHandicap.value_or(0)}, NamesBatsFirst(received_.ownOrder),
                  {opponentName_, received_.opponentHandicap.value_or(0)}, received_.points.value_or(0));
    screens_.showBoard(board);
}

void MatchSession::boardClosed() {
    // Closing the board ends the exchange only once a match is agreed; playPeer_ is kept, so the
    // play can still be acknowledged.
    if (step_ == MatchStep::Agreed)
        endExchange();
}

bool MatchSession::fromPeer(const MatchMessage& m) {
    // With no header pinned yet, every sender passes.
    return !peerHeader_ || *peerHeader_ == m.sender;
}

void MatchSession::send(const Ipv4& to, MessageKind kind, std::string_view payload) {
    if (link_.send(to, FormatDatagram(kind, own_, payload)))
        return;
    // Only the first failure since the flag was last reset prompts the user.
    if (!sendFailureShown_) {
        sendFailureShown_ = true;
        prompter_.ask(SendFailedBox());
    }
}

bool MatchSession::sendPlay(const std::string& datagram) {
    // Play datagrams go out as given, without the failure prompt that send shows.
    if (step_ != MatchStep::Agreed || !opponentAddress_)
        return false;
    return link_.send(*opponentAddress_, datagram);
}

void MatchSession::playEnded() {
    // Input comes back while step_ stays Agreed, so the board remains and sendPlay still works.
    if (step_ == MatchStep::Agreed)
        releaseInput();
}

void MatchSession::endExchange() {
    // Only Engaged becomes Idle; Off and RequestHeld stay as they are, and opponentAddress_ and
    // playPeer_ are kept.
    if (state_ == MatchState::Engaged)
        state_ = MatchState::Idle;
    step_ = MatchStep::None;
    agreement_.reset();
    presented_.reset();
    peerHeader_.reset();
    releaseInput();
}

void MatchSession::holdInput() {
    // inputHeld_ keeps the hold and release calls to the game paired, however often these methods
    // are called.
    if (!inputHeld_) {
        inputHeld_ = true;
        game_.holdInput();
    }
}

void MatchSession::releaseInput() {
    if (inputHeld_) {
        inputHeld_ = false;
        game_.releaseInput();
    }
}

}  // namespace zephron::network
