/*
 * Connects the session's open PennantMatch to the game engine: it names the next player and level,
 * passes each counted series ball to the match, and turns a finished or dropped game into the
 * match's record plus the next game to run. Every method reaches the match through the session, so
 * each handles the case where no match is open. When notices are given, they are held before the
 * match is told a game ended.
 */
#include "pennant/model/pennant_turns.h"

#include "players/model/ranking_file.h"

namespace zephron::pennant {

PennantTurns::PennantTurns(core::GameEngine& engine, PennantSession& session, TurnNotices* notices)
    : engine_(engine), session_(session), notices_(notices) {}

core::NextGame PennantTurns::nextGame() {
    core::NextGame next;
    // The input hold is always Series; the level is set only when the match has a current entry,
    // otherwise NextGame's default level stays.
    next.hold = core::InputHold::Series;
    PennantMatch* m = match();
    if (m != nullptr && m->currentEntry())
        next.level = m->currentEntry()->levelValue();
    return next;
}

void PennantTurns::follow() {
    engine_.RunNextGame(nextGame());
}

core::Batter PennantTurns::currentBatter() {
    core::Batter batter;
    PennantMatch* m = match();
    if (m == nullptr || !m->currentEntry())
        return batter;
    const int code = m->currentEntry()->playerCode;
    batter.code = code;
    batter.name = session_.players().nameOf(code);
    const auto handicap = session_.players().handicaps.find(code);
    // A player missing from the handicap table bats with handicap 0.
    batter.handicap = handicap == session_.players().handicaps.end() ? 0 : handicap->second;
    return batter;
}

std::optional<int> PennantTurns::startScore() {
    PennantMatch* m = match();
    if (m == nullptr)
        return std::nullopt;
    // The match computes the start score from the current batter's handicap.
    return m->startGame(currentBatter().handicap);
}

void PennantTurns::ballCounted(const core::BallCounted& ball) {
    // Balls counted in any other mode are ignored.
    if (ball.mode != core::ModeSeries)
        return;
    if (PennantMatch* m = match())
        m->ballCounted(ball.score, ball.ballsLeft);
}

core::StepDecision PennantTurns::dropped(const core::GameFinished&) {
    core::StepDecision decision;
    if (PennantMatch* m = match()) {
        // Notices are held before the match reacts, so what it says waits until it is released.
        if (notices_ != nullptr)
            notices_->hold();
        m->gameRepeated();
        // A dropped game is repeated for the same entry, and this step takes over starting it.
        decision.takesOverNextGame = true;
        decision.nextGame = nextGame();
    }
    return decision;
}

core::StepDecision PennantTurns::finished(const core::GameFinished& played) {
    core::StepDecision decision;
    PennantMatch* m = match();
    // takesOverNextGame is true whenever a match is open, even when nobody is up; then the default
    // decision is returned.
    decision.takesOverNextGame = m != nullptr;
    if (m == nullptr || !m->currentEntry())
        return decision;
    PlayedGame game;
    game.playerCode = m->currentEntry()->playerCode;
    game.level = played.level;
    game.score = played.score;
    // points[1..10] go into ballPoints[0..9]; points[0] is not used here.
    for (std::size_t ball = 1; ball <= 10; ++ball)
        game.ballPoints[ball - 1] = played.entry.points[ball];
    game.handicap = played.batter.handicap;
    // The date the engine stamps on the game (its settings keeper's today).
    game.date = players::TodayText(98, false, players::DateFromDayNumber(played.date));
    if (notices_ != nullptr)
        notices_->hold();
    m->gameFinished(game);
    decision.nextGame = nextGame();
    return decision;
}

}  // namespace zephron::pennant
