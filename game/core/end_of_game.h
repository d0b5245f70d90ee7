// The end of a game, one way: the steps (ranking, personal records, series, as the program
// orders them) each take the finished game and answer with what they decided, and the pipeline
// turns their answers into the engine's commands. No step gives the engine a command itself.
#pragma once

#include <vector>

#include "core/game_plugins.h"

namespace zephron::core {

class GameEngine;

class EndOfGamePipeline final : public EndOfGame {
  public:
    explicit EndOfGamePipeline(GameEngine& engine) : engine_(engine) {}

    // Steps run by `rank`, lower first; steps of one rank in the order they came.
    void add(EndOfGameStep& step, int rank = 0);

    // Asks every step whether the game is a repeat; then a repeat is dropped, or each step takes
    // the game in turn (a later step sees the entry an earlier one ranked). Last, the entry is
    // kept and the next game started as the steps decided.
    EndOfGameOutcome gameOver(const GameFinished& game) override;

  private:
    GameEngine& engine_;
    std::vector<std::pair<int, EndOfGameStep*>> steps_;
};

}  // namespace zephron::core
