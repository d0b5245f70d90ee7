// What the rankings do at the end of a game. The players part, the engine's first observer of a
// finished game, calls isSameAsLastRanked() for the repeat test and rankGame() when it counts.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_engine.h"
#include "players/model/ranking_book.h"

namespace zephron::players {

// The current player and the day, as the hooks know them.
struct RankingPlayer {
    std::string name;  // UTF-8
    int handicap = 0;
    bool pennantScoreHandicapOn = false;
    std::int32_t today = 0;  // day number
};

class RankingHooks {
  public:
    RankingHooks(RankingBook& book, core::GameEngine& engine, RankingStepUi& ui)
        : book_(book), engine_(engine), ui_(ui) {}

    // The end of a game: the marks of the lists saved for the previous game are cleared, then
    // whether this game is the one ranked last (a one-ball replay of the tenth ball).
    bool isSameAsLastRanked();
    // Enters the game into both lists; the result tells which ranks it reached. The name entry
    // and the ranking windows open through the RankingStepUi while it runs.
    RankingStepResult rankGame(const RankingPlayer& player);

  private:
    RankingBook& book_;
    core::GameEngine& engine_;
    RankingStepUi& ui_;
};

}  // namespace zephron::players
