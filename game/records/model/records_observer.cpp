#include "records/model/records_observer.h"

namespace zephron::records {

void RecordsObserver::gameStarted(const core::GameStarted& game) {
    if (game.recording)
        keeper_.CountGameStart(game.batter.name, game.level);
}

core::StepDecision RecordsObserver::finished(const core::GameFinished& game) {
    if (!game.recording || (game.mode != core::ModeIndividual && game.mode != core::ModeSeries))
        return {};
    // A pennant game with the score handicap is recorded without the handicap's start score.
    const int handicap = game.scoreHandicap ? game.startScore : 0;
    keeper_.RecordGameResult(game.batter.name,
                             FinishedGameOf(game.ballsLeft, game.replay, game.entry, handicap));
    return {};
}

}  // namespace zephron::records
