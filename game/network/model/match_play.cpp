/*
 * Runs one agreed match as a state machine over Step. It is driven by peer messages from the
 * channel's deliver callback, by the view's choose, chooseFree, swung and quit calls, and by the
 * choice timer. Each turn the pitching side sends its choice, the batting side plays the ball and
 * sends its swing tick with the points it computed, and the pitching side recomputes those points,
 * sends them back as the result and settles; the batter settles when a matching result arrives.
 * Every incoming message is checked against the current step and turn, and any mismatch goes
 * through invalid. Once finish sets end_, delivered ignores everything.
 */
#include "network/model/match_play.h"

#include <charconv>

#include "network/model/match_message.h"

namespace zephron::network {
namespace {

// Exactly `count` whole numbers separated by commas, each in the range of an int.
std::optional<std::vector<int>> readNumbers(const std::string& body, std::size_t count) {
    std::vector<int> numbers;
    std::string_view rest(body);
    while (numbers.size() < count) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        // Empty items, a leading '+', and items longer than 11 characters (the length of
        // "-2147483648") are refused.
        if (item.empty() || item.size() > 11 || item[0] == '+')
            return std::nullopt;
        int value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (error != std::errc() || end != item.data() + item.size())
            return std::nullopt;
        numbers.push_back(value);
        if (comma == std::string_view::npos)
            rest = {};
        else
            rest.remove_prefix(comma + 1);
        // With count 3, "4,-1,12" gives {4,-1,12}. "4,-1" fails at the second item, because no
        // comma follows it while a third is still owed. "4,-1,12,5" fails at the third, because a
        // comma still follows it.
        if ((comma == std::string_view::npos) != (numbers.size() == count))
            return std::nullopt;
    }
    return numbers;
}

// Writes numbers the way readNumbers reads them: comma-separated with no spaces; long long carries
// the uint32_t seed without wrapping.
std::string joined(std::initializer_list<long long> numbers) {
    std::string text;
    for (long long n : numbers) {
        if (!text.empty())
            text += ',';
        text += std::to_string(n);
    }
    return text;
}

}  // namespace

MatchPlay::MatchPlay(const PlaySetup& setup, PlayChannel& channel, PlayView& view, core::Scheduler& scheduler,
                     core::RandomSource& seeds)
    : setup_(setup), channel_(channel), view_(view), scheduler_(scheduler), seeds_(seeds) {
    // Row 0 is the side batting first, so ownRow_ picks this program's board row. Both rows start
    // with the full points, and the record copies names, handicaps and opening totals from the
    // filled board.
    ownRow_ = setup.ownBatsFirst ? 0 : 1;
    remaining_ = {setup.points, setup.points};
    board_ = FillBoard({setup.ownName, setup.ownHandicap}, setup.ownBatsFirst,
                       {setup.opponentName, setup.opponentHandicap}, setup.points);
    record_.matchId = setup.matchId;
    record_.points = setup.points;
    for (int row = 0; row < 2; ++row) {
        record_.names[row] = board_.rows[row].name;
        record_.handicaps[row] = board_.rows[row].handicap;
    }
    record_.totals = {board_.rows[0].total, board_.rows[1].total};
}

// The channel callbacks capture this, so they are cleared here and the pending choice timer is
// cancelled.
MatchPlay::~MatchPlay() {
    cancelChoiceTimer();
    channel_.setDeliver({});
    channel_.setSilent({});
}

void MatchPlay::start() {
    channel_.setDeliver([this](MessageKind kind, const std::string& body) { delivered(kind, body); });
    // Silence ends the match as abandoned only while no end has been reached.
    channel_.setSilent([this] {
        if (end_ == PlayEnd::None)
            finish(PlayEnd::Abandoned, "相手からの応答が30秒間ないため、対戦を打ち切りました");
    });
    channel_.open(setup_.matchId);
    step_ = Step::Connecting;
    view_.boardChanged(board_);
    view_.status("相手の準備ができるまでお待ち下さい");
    // The requester speaks first; the requested side answers the hello with its own.
    if (setup_.matchId != 0)
        channel_.send(MessageKind::PlayHello, std::to_string(kPlayProtocolVersion));
}

void MatchPlay::delivered(MessageKind kind, const std::string& body) {
    if (end_ != PlayEnd::None)
        return;
    // Kinds other than these five are ignored here. A PlayInvalid from the peer is not sent back
    // (tellPeer false).
    switch (kind) {
        case MessageKind::PlayHello:
            onHello(body);
            return;
        case MessageKind::PlayPitch:
            onPitch(body);
            return;
        case MessageKind::PlaySwing:
            onSwing(body);
            return;
        case MessageKind::PlayResult:
            onResult(body);
            return;
        case MessageKind::PlayInvalid:
            invalid("相手のプログラムが対戦を無効にしました（" + TrimMessage(body) + "）", false);
            return;
        default:
            return;
    }
}

void MatchPlay::onHello(const std::string& body) {
    // A hello is taken only while connecting; a second one ends the match.
    if (step_ != Step::Connecting) {
        invalid("対戦の開始が二度届きました", true);
        return;
    }
    const auto version = readNumbers(body, 1);
    // The body must be exactly one number equal to kPlayProtocolVersion; an unreadable body is
    // reported with an unknown version.
    if (!version || (*version)[0] != kPlayProtocolVersion) {
        const std::string theirs = version ? std::to_string((*version)[0]) : "不明";
        invalid("相手のプログラムの対戦方式（版 " + theirs + "）がこのプログラム（版 " +
                    std::to_string(kPlayProtocolVersion) + "）と違うため、対戦できません",
                true);
        return;
    }
    // The requested side takes the id the channel learned and answers with its own hello; the
    // requester has already sent one and goes straight to the first turn.
    if (setup_.matchId == 0) {
        record_.matchId = channel_.matchId();
        channel_.send(MessageKind::PlayHello, std::to_string(kPlayProtocolVersion));
    }
    beginTurn();
}

void MatchPlay::beginTurn() {
    // After kMatchTurns settled turns the winner is the row with the higher total, or -1 on a tie;
    // totals 42 and 37 give winner 0.
    if (turn_ >= kMatchTurns) {
        record_.totals = {board_.rows[0].total, board_.rows[1].total};
        record_.winner =
            record_.totals[0] == record_.totals[1] ? -1 : (record_.totals[0] > record_.totals[1] ? 0 : 1);
        record_.end = PlayEnd::Finished;
        finish(PlayEnd::Finished, WinnerText(record_));
        return;
    }
    // Drops the previous ball so no late swing or report can act on it.
    current_.reset();
    if (ownPitches()) {
        step_ = Step::Choosing;
        view_.status(std::to_string(TurnBall(turn_)) + "球目の球を選んで下さい");
        view_.choosePitch(TurnBall(turn_), remaining_[ownRow_], chanceBall());
        // If nothing is chosen within kChoiceSeconds, the timer makes the free choice. The id is
        // reset first, so the cancelChoiceTimer call inside pitch does not cancel a timer that has
        // already fired.
        choiceTimer_ = scheduler_.after(kChoiceSeconds * 1000, [this] {
            choiceTimer_.reset();
            chooseFree();
        });
    } else {
        step_ = Step::AwaitingPitch;
        view_.status("相手が" + std::to_string(TurnBall(turn_)) + "球目の球を選んでいます");
    }
}

bool MatchPlay::choose(const core::PitchRecord& pitchRecord) {
    if (step_ != Step::Choosing)
        return false;
    // Every pitch gets a fresh seed, because the ball's random steps come from it. An out-of-range
    // or unaffordable pitch returns false and leaves the step at Choosing, so the window can try
    // again.
    const auto choice = ChosenPitch(pitchRecord, static_cast<std::uint32_t>(RandomInt(seeds_, 1 << 30)));
    if (!choice || choice->cost > remaining_[ownRow_])
        return false;
    pitch(*choice);
    return true;
}

void MatchPlay::chooseFree() {
    // If both the timer and the window fire, whichever comes second finds the step past Choosing
    // and does nothing.
    if (step_ != Step::Choosing)
        return;
    pitch(FreeChoice(static_cast<std::uint32_t>(RandomInt(seeds_, 1 << 30)), chanceBall()));
}

void MatchPlay::pitch(const PitchChoice& choice) {
    cancelChoiceTimer();
    view_.pitchChosen();
    current_ = choice;
    // Points are spent at the moment of sending, as onPitch spends them on the other side, so both
    // programs keep the same remaining_ pair.
    remaining_[ownRow_] -= choice.cost;
    step_ = Step::AwaitingSwing;
    // The seven fields go out in the order onPitch reads them: turn, free flag, speed, stop,
    // special, seed, cost.
    channel_.send(MessageKind::PlayPitch,
                  joined({turn_, choice.free ? 1 : 0, choice.pitch.speedType, choice.pitch.stopCount,
                          choice.pitch.specialType, choice.seed, choice.cost}));
    refreshBoard();
    view_.status("相手が" + std::to_string(TurnBall(turn_)) + "球目を打っています");
}

void MatchPlay::onPitch(const std::string& body) {
    const auto n = readNumbers(body, 7);
    if (!n) {
        invalid("球の知らせが読めません", true);
        return;
    }
    if (step_ != Step::AwaitingPitch || (*n)[0] != turn_) {
        invalid("順番ではない球が投げられました", true);
        return;
    }
    // Fields are bounded to the int16_t range before the casts below, so an out-of-range value is
    // refused instead of wrapping into a different type. A negative seed is refused too.
    if ((*n)[2] < -32768 || (*n)[2] > 32767 || (*n)[3] < -32768 || (*n)[3] > 32767 || (*n)[4] < -32768 ||
        (*n)[4] > 32767 || (*n)[5] < 0) {
        invalid("選べない球が投げられました", true);
        return;
    }
    PitchChoice choice;
    choice.free = (*n)[1] != 0;
    choice.pitch = {static_cast<std::int16_t>((*n)[2]), static_cast<std::int16_t>((*n)[3]),
                    static_cast<std::int16_t>((*n)[4])};
    choice.seed = static_cast<std::uint32_t>((*n)[5]);
    choice.cost = (*n)[6];
    // The opponent pitches, so its row is checked and charged.
    const int pitcher = 1 - ownRow_;
    if (const auto bad = CheckChoice(choice, chanceBall(), remaining_[pitcher])) {
        invalid(*bad, true);
        return;
    }
    remaining_[pitcher] -= choice.cost;
    current_ = choice;
    step_ = Step::Batting;
    refreshBoard();
    view_.status(std::to_string(TurnBall(turn_)) + "球目です");
    view_.playBall(TurnBall(turn_), choice, chanceBall());
}

void MatchPlay::swung(int swingTick) {
    if (step_ != Step::Batting || !current_)
        return;
    // On this side a tick outside -1..kLastSwingTick becomes no swing instead of ending the match.
    if (swingTick < -1 || swingTick > kLastSwingTick)
        swingTick = -1;
    pendingTick_ = swingTick;
    // The batter keeps its own points in pendingPoints_ to compare with the pitcher's result; the
    // turn is settled only when that result arrives.
    pendingPoints_ = BallPoints(*current_, swingTick, chanceBall());
    step_ = Step::AwaitingResult;
    channel_.send(MessageKind::PlaySwing, joined({turn_, swingTick, pendingPoints_}));
}

void MatchPlay::onSwing(const std::string& body) {
    const auto n = readNumbers(body, 3);
    if (!n) {
        invalid("スイングの知らせが読めません", true);
        return;
    }
    // The pitcher must be waiting for this turn's swing and still hold its own choice.
    if (step_ != Step::AwaitingSwing || (*n)[0] != turn_ || !current_) {
        invalid("球が投げられる前にスイングが届きました", true);
        return;
    }
    const int tick = (*n)[1];
    if (tick < -1 || tick > kLastSwingTick) {
        invalid("スイングの時刻が範囲外です", true);
        return;
    }
    // The ball is recomputed from the pitcher's own copy of the choice. If the batter reports 7
    // but the simulation gives 5, the match is invalid. On agreement the result goes out before
    // settle starts the next turn.
    const int points = BallPoints(*current_, tick, chanceBall());
    if (points != (*n)[2]) {
        invalid(std::to_string(TurnBall(turn_)) + "球目の得点が食い違いました（相手 " +
                    std::to_string((*n)[2]) + "点、計算 " + std::to_string(points) + "点）",
                true);
        return;
    }
    pendingTick_ = tick;
    channel_.send(MessageKind::PlayResult, joined({turn_, points}));
    settle(points);
}

void MatchPlay::onResult(const std::string& body) {
    const auto n = readNumbers(body, 2);
    if (!n) {
        invalid("結果の知らせが読めません", true);
        return;
    }
    if (step_ != Step::AwaitingResult || (*n)[0] != turn_) {
        invalid("順番ではない結果が届きました", true);
        return;
    }
    // The pitcher's confirmed points must equal what this side computed in swung.
    if ((*n)[1] != pendingPoints_) {
        invalid(std::to_string(TurnBall(turn_)) + "球目の得点が食い違いました（相手 " +
                    std::to_string((*n)[1]) + "点、計算 " + std::to_string(pendingPoints_) + "点）",
                true);
        return;
    }
    settle(pendingPoints_);
}

void MatchPlay::settle(int points) {
    const int batter = TurnBatter(turn_);
    // TurnBall counts from 1, hence the -1 for the cell. Both sides settle with the same choice,
    // tick and points, so their boards and records match.
    board_.rows[batter].cells[TurnBall(turn_) - 1] = points;
    record_.balls.push_back({turn_, *current_, pendingTick_, points});
    refreshBoard();
    ++turn_;
    beginTurn();
}

void MatchPlay::quit() {
    if (end_ != PlayEnd::None)
        return;
    // The peer is told first; it then ends as invalid without replying.
    channel_.send(MessageKind::PlayInvalid, "相手が対戦を途中でやめました");
    finish(PlayEnd::Invalid, "対戦を途中でやめました");
}

void MatchPlay::refreshBoard() {
    // The remaining-points column is copied from remaining_ each time, and the record's totals
    // follow the recomputed board.
    for (int row = 0; row < 2; ++row)
        board_.rows[row].points = remaining_[row];
    ComputeTotals(board_);
    record_.totals = {board_.rows[0].total, board_.rows[1].total};
    view_.boardChanged(board_);
}

void MatchPlay::invalid(const std::string& reason, bool tellPeer) {
    // Only the first failure counts; a later one neither sends nor replaces the end message.
    if (end_ != PlayEnd::None)
        return;
    if (tellPeer)
        channel_.send(MessageKind::PlayInvalid, reason);
    record_.end = PlayEnd::Invalid;
    finish(PlayEnd::Invalid, "この対戦は無効になりました\n" + reason);
}

void MatchPlay::finish(PlayEnd end, const std::string& message) {
    cancelChoiceTimer();
    // Closes the pitch window if the match ends while it is open.
    if (step_ == Step::Choosing)
        view_.pitchChosen();
    step_ = Step::Over;
    end_ = end;
    record_.end = end;
    endMessage_ = message;
    channel_.stopWatching();
    view_.status(message);
    view_.ended(end, message);
}

void MatchPlay::cancelChoiceTimer() {
    if (choiceTimer_) {
        scheduler_.cancel(*choiceTimer_);
        choiceTimer_.reset();
    }
}

}  // namespace zephron::network
