// The rankings' step at the end of a game: the repeat test, then both lists enter the game. It
// takes everything from the finished game's value and answers with the entry it ranked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/game_plugins.h"
#include "players/model/ranking_book.h"

namespace zephron::players {

class RankingHooks final : public core::EndOfGameStep {
  public:
    RankingHooks(RankingBook& book, RankingStepUi& ui) : book_(book), ui_(ui) {}

    // The end of a game: the marks of the lists saved for the previous game are cleared, then
    // whether this game is the one ranked last (a one-ball replay of the tenth ball).
    bool isRepeat(const core::GameFinished& game) override;
    // Enters the game into both lists; the name entry and the ranking windows open through the
    // RankingStepUi while it runs. The decision holds the entry as it was named, scored and dated.
    core::StepDecision finished(const core::GameFinished& game) override;

    // Which ranks the last game reached.
    const std::optional<RankingStepResult>& lastResult() const { return lastResult_; }

  private:
    RankingBook& book_;
    RankingStepUi& ui_;
    std::optional<RankingStepResult> lastResult_;
};

}  // namespace zephron::players
