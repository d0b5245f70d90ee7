// The pennant plugged into the game engine: whose turn it is and the score it starts from
// (PlayerSource), the live ranking after every counted ball (GameListener), and the recorded
// game with the next turn (the league's end-of-game step, after the ranking and the records).
#pragma once

#include <optional>

#include "core/game_engine.h"
#include "core/game_plugins.h"
#include "pennant/model/pennant_session.h"
#include "pennant/model/turn_notices.h"

namespace zephron::pennant {

class PennantTurns final : public core::PlayerSource, public core::GameListener, public core::EndOfGameStep {
  public:
    // `notices`, when given, is the prompter the session's match speaks through: what the match
    // says as a game ends waits there until the windows show that game (TurnNotices::release).
    PennantTurns(core::GameEngine& engine, PennantSession& session, TurnNotices* notices = nullptr);

    // After the match opened or changed hands: the player who is up gets the engine (level,
    // input), or the engine's input is held when nobody is up.
    void follow();
    // The same as a decision: the turn to start, or the hold while nobody is up.
    core::NextGame nextGame();

    // PlayerSource.
    core::Batter currentBatter() override;
    std::optional<int> startScore() override;

    // GameListener.
    void ballCounted(const core::BallCounted& ball) override;

    // EndOfGameStep.
    core::StepDecision dropped(const core::GameFinished& game) override;
    core::StepDecision finished(const core::GameFinished& game) override;

  private:
    PennantMatch* match() { return session_.match(); }

    core::GameEngine& engine_;
    PennantSession& session_;
    TurnNotices* notices_;
};

}  // namespace zephron::pennant
