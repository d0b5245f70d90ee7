#include "records/model/records_observer.h"

namespace zephron::records {

using core::GameEngine;
using core::GameState;

void RecordsObserver::gameStarted(const GameEngine& engine) {
    keeper_.CountGameStart(engine.currentBatter().name, engine.state().level);
}

void RecordsObserver::gameFinished(const GameEngine& engine) {
    const GameState& s = engine.state();
    if (s.recordResults != 1 || (s.gameMode != core::ModeIndividual && s.gameMode != core::ModePennant))
        return;
    // A pennant game with the score handicap is recorded without the handicap's start score.
    const int handicap = engine.scoreHandicapApplied() ? engine.handicapStart() : 0;
    keeper_.RecordGameResult(engine.currentBatter().name,
                             FinishedGameOf(s, engine.replay(), engine.rankingEntry(), handicap));
}

}  // namespace zephron::records
