// The play of an agreed match between two programs: ten balls each, alternating (ball n of the
// side batting first, then ball n of the other). The pitching side chooses each pitch and pays
// for it in pitching points; the batting side plays the ball and reports its swing; the pitching
// side recomputes the ball with the shared simulation and confirms its points. Both boards fill
// from the same confirmed balls. Anything a fair peer cannot send ends the match as invalid.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "core/random_source.h"
#include "network/model/match_pitch.h"
#include "network/model/match_record.h"
#include "network/model/match_rules.h"
#include "network/model/play_channel.h"

namespace zephron::network {

constexpr int kPlayProtocolVersion = 1;

struct PlaySetup {
    bool ownBatsFirst = true;
    int ownHandicap = 0;
    int opponentHandicap = 0;
    int points = 30;
    std::string ownName;
    std::string opponentName;
    // The requesting side makes the match id; the requested side passes 0 and learns it.
    std::uint32_t matchId = 0;
};

// What the match windows show and do.
class PlayView {
  public:
    virtual ~PlayView() = default;
    // The board after every change: ball cells, totals and each row's remaining points (残ポ).
    virtual void boardChanged(const MatchBoard& board) = 0;
    // This side pitches ball `ball`: open the pitch choice window.
    virtual void choosePitch(int ball, int remainingPoints, bool chanceBall) = 0;
    // The choice is made (or the time is up): close that window.
    virtual void pitchChosen() = 0;
    // A line saying what is happening ("相手が球を選んでいます", …).
    virtual void status(const std::string& text) = 0;
    // This side bats: play the ball in the game window and call MatchPlay::swung when it is over.
    virtual void playBall(int ball, const PitchChoice& choice, bool chanceBall) = 0;
    // The match is over: the message for both boards; the menus and the ball start come back.
    virtual void ended(PlayEnd end, const std::string& message) = 0;
};

class MatchPlay {
  public:
    static constexpr int kChoiceSeconds = 20;

    MatchPlay(const PlaySetup& setup, PlayChannel& channel, PlayView& view, core::Scheduler& scheduler,
              core::RandomSource& seeds);
    ~MatchPlay();
    MatchPlay(const MatchPlay&) = delete;
    MatchPlay& operator=(const MatchPlay&) = delete;

    // Opens the channel and says hello.
    void start();

    // The pitch choice window: a pitch it can afford (false otherwise), or "おまかせ".
    bool choose(const core::PitchRecord& pitch);
    void chooseFree();
    // The batter's ball is over: the tick of the press as the replay records it, -1 for none.
    void swung(int swingTick);
    // This side leaves the match before its end (the board closed): invalid on both boards.
    void quit();

    PlayEnd end() const { return end_; }
    const std::string& endMessage() const { return endMessage_; }
    const MatchBoard& board() const { return board_; }
    const MatchRecord& record() const { return record_; }
    int turn() const { return turn_; }
    int ownRow() const { return ownRow_; }
    int remaining(int row) const { return remaining_[row]; }

  private:
    enum class Step { Connecting, Choosing, AwaitingPitch, Batting, AwaitingSwing, AwaitingResult, Over };

    void delivered(MessageKind kind, const std::string& body);
    void onHello(const std::string& body);
    void onPitch(const std::string& body);
    void onSwing(const std::string& body);
    void onResult(const std::string& body);
    void beginTurn();
    void settle(int points);
    void pitch(const PitchChoice& choice);
    void invalid(const std::string& reason, bool tellPeer);
    void finish(PlayEnd end, const std::string& message);
    void cancelChoiceTimer();
    void refreshBoard();
    bool ownPitches() const { return TurnBatter(turn_) != ownRow_; }
    bool chanceBall() const { return TurnBall(turn_) == kMatchBalls; }

    PlaySetup setup_;
    PlayChannel& channel_;
    PlayView& view_;
    core::Scheduler& scheduler_;
    core::RandomSource& seeds_;

    int ownRow_ = 0;
    Step step_ = Step::Connecting;
    int turn_ = 0;
    std::array<int, 2> remaining_{};
    std::optional<PitchChoice> current_;
    int pendingTick_ = -1;
    int pendingPoints_ = 0;
    std::optional<core::Scheduler::Id> choiceTimer_;
    MatchBoard board_;
    MatchRecord record_;
    PlayEnd end_ = PlayEnd::None;
    std::string endMessage_;
};

}  // namespace zephron::network
