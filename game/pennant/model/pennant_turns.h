// The pennant plugged into the game engine: whose turn it is (PlayerSource), the handicap start
// score, the live ranking after every counted ball, the recorded game and the next turn
// (GameObserver, in the league's place after the ranking and the personal records).
#pragma once

#include <optional>

#include "core/game_engine.h"
#include "core/game_plugins.h"
#include "pennant/model/pennant_session.h"

namespace zephron::pennant {

class PennantTurns final : public core::GameObserver, public core::PlayerSource {
  public:
    PennantTurns(core::GameEngine& engine, PennantSession& session);

    // After the match opened or changed hands: the player who is up gets the engine (level,
    // input), or the engine's input is held when nobody is up.
    void follow();

    // PlayerSource.
    core::Batter currentBatter() override;

    // GameObserver.
    std::optional<int> startScore(const core::GameEngine& engine) override;
    void ballCounted(const core::GameEngine& engine) override;
    void gameDropped(const core::GameEngine& engine) override;
    void gameFinished(const core::GameEngine& engine) override;
    bool takesOverNextGame(const core::GameEngine& engine) override;

  private:
    PennantMatch* match() { return session_.match(); }

    core::GameEngine& engine_;
    PennantSession& session_;
};

}  // namespace zephron::pennant
