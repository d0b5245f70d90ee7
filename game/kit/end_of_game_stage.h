// The program's order of the end of a game: the rankings first (they name the entry the others
// keep), then the personal records, then the league (it runs the next game); any other part's
// step after them. The pipeline itself (core/end_of_game.h) knows none of these names.
#pragma once

#include "core/end_of_game.h"

namespace zephron::kit {

enum class EndOfGameStage { Ranking = 0, Records = 1, League = 2, Other = 3 };

inline void AddEndOfGameStep(core::EndOfGamePipeline& pipeline, EndOfGameStage stage,
                             core::EndOfGameStep& step) {
    pipeline.add(step, static_cast<int>(stage));
}

}  // namespace zephron::kit
