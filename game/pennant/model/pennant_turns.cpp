#include "pennant/model/pennant_turns.h"

#include "players/model/ranking_file.h"

namespace zephron::pennant {

PennantTurns::PennantTurns(core::GameEngine& engine, PennantSession& session)
    : engine_(engine), session_(session) {}

void PennantTurns::follow() {
    PennantMatch* m = match();
    if (m == nullptr || !m->currentEntry()) {
        engine_.holdInput(core::InputHold::Match);
        return;
    }
    engine_.EnterPennantTurn(m->currentEntry()->levelValue());
    engine_.releaseInput(core::InputHold::Match);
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
    batter.handicap = handicap == session_.players().handicaps.end() ? 0 : handicap->second;
    return batter;
}

std::optional<int> PennantTurns::startScore(const core::GameEngine&) {
    PennantMatch* m = match();
    if (m == nullptr)
        return std::nullopt;
    return m->startGame(currentBatter().handicap);
}

void PennantTurns::ballCounted(const core::GameEngine& engine) {
    if (PennantMatch* m = match())
        m->ballCounted(engine.state().score, engine.state().ballsLeft);
}

void PennantTurns::gameDropped(const core::GameEngine&) {
    if (PennantMatch* m = match()) {
        m->gameRepeated();
        follow();
    }
}

void PennantTurns::gameFinished(const core::GameEngine& engine) {
    PennantMatch* m = match();
    if (m == nullptr || !m->currentEntry())
        return;
    PlayedGame game;
    game.playerCode = m->currentEntry()->playerCode;
    game.level = engine.state().level;
    game.score = engine.state().score;
    for (std::size_t ball = 1; ball <= 10; ++ball)
        game.ballPoints[ball - 1] = engine.rankingEntry().points[ball];
    game.handicap = currentBatter().handicap;
    // The date the engine stamps on the game (its settings keeper's today).
    game.date = players::TodayText(98, false, players::DateFromDayNumber(engine.today()));
    m->gameFinished(game);
    follow();
}

bool PennantTurns::takesOverNextGame(const core::GameEngine&) {
    return match() != nullptr;
}

}  // namespace zephron::pennant
