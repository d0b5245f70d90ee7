// A player for headless games: presses to get ready, to pitch and, at a random moment, to swing.
#pragma once

#include <cstdint>
#include <random>

#include "core/game_engine.h"
#include "core/virtual_clock.h"

namespace zephron::sim {

struct BotStyle {
    double neverSwings = 0.1;   // share of balls left alone
    double aimed = 0.5;         // share of balls swung at as they reach the hitting zone
    int latestSwingTick = 160;  // swings come up to this many normal ticks after the release
};

class GameBot {
  public:
    GameBot(core::GameEngine& engine, core::VirtualClock& clock, std::uint64_t seed, BotStyle style = {})
        : engine_(engine), clock_(clock), random_(seed), style_(style) {}

    // Plays one ball from the ready press until it is settled; false if the game got stuck.
    bool playBall();
    // Plays balls until the game has ended and a new one is ready; false if it got stuck.
    bool playGame();

  private:
    void tap();
    bool waitFor(const std::function<bool()>& done, std::int64_t limitMs = 120000);

    core::GameEngine& engine_;
    core::VirtualClock& clock_;
    std::mt19937_64 random_;
    BotStyle style_;
};

}  // namespace zephron::sim
