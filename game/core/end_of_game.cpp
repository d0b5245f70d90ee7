/*
 * Keeps end-of-game steps sorted by rank and runs them in two passes over the same list: a repeat
 * vote by every step, then each step's decision. Ranked entries are stored as they come, and the
 * next game starts after the loop.
 */
#include "core/end_of_game.h"

#include <algorithm>

#include "core/game_engine.h"

namespace zephron::core {

void EndOfGamePipeline::add(EndOfGameStep& step, int rank) {
    // upper_bound puts a new step after all steps of equal rank, so adding ranks 0, 1, then 0 runs
    // them as 0, 0 (the later one), 1.
    const auto at = std::upper_bound(steps_.begin(), steps_.end(), rank,
                                     [](int r, const auto& entry) { return r < entry.first; });
    steps_.insert(at, {rank, &step});
}

EndOfGameOutcome EndOfGamePipeline::gameOver(const GameFinished& game) {
    // Every step is asked: the ranking clears the marks of the previous game while it answers.
    bool repeat = false;
    for (const auto& [rank, step] : steps_)
        repeat = step->isRepeat(game) || repeat;

    EndOfGameOutcome outcome;
    outcome.repeat = repeat;
    std::optional<NextGame> next;
    GameFinished value = game;
    for (const auto& [rank, step] : steps_) {
        const StepDecision decision = repeat ? step->dropped(value) : step->finished(value);
        if (decision.rankedEntry) {
            value.entry = *decision.rankedEntry;
            engine_.storeRankedEntry(value.entry);
        }
        outcome.nextGameTakenOver = outcome.nextGameTakenOver || decision.takesOverNextGame;
        // When several steps name a next game, the last one in rank order wins.
        if (decision.nextGame)
            next = decision.nextGame;
    }
    if (next)
        engine_.RunNextGame(*next);
    return outcome;
}

}  // namespace zephron::core
