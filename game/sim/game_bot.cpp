#include "sim/game_bot.h"

using namespace zephron::core;

namespace zephron::sim {

void GameBot::tap() {
    engine_.keyDown(Key::Space);
    engine_.keyUp(Key::Space);
}

bool GameBot::waitFor(const std::function<bool()>& done, std::int64_t limitMs) {
    return clock_.runUntil(done, limitMs);
}

bool GameBot::playBall() {
    const GameState& s = engine_.state();
    tap();  // ready
    tap();  // pitch
    if (!waitFor([&] { return s.tickPhase == TickPhase::Flying || s.ballInPlay == BallInPlay::None; }))
        return false;

    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double roll = unit(random_);
    if (roll >= style_.neverSwings) {
        int delayMs = 0;
        if (roll < style_.neverSwings + style_.aimed) {
            // Aim: time the press so the swing is judged at an index inside the hitting zone.
            // Warps and 分身２ break the index-per-tick pace, which only makes the aim worse.
            int first = -1, last = -1;
            for (int i = 0; i < kTrajectorySize && s.trajectory[i] >= 0; ++i) {
                if (s.trajectory[i] >= field::kHitZoneStart && s.trajectory[i] < field::kHitZoneEnd) {
                    if (first < 0)
                        first = i;
                    last = i;
                }
            }
            if (first >= 2) {
                std::uniform_int_distribution<int> mark(first, last);
                delayMs = (mark(random_) - 2) * s.tickPeriod;
            }
        } else {
            std::uniform_int_distribution<int> delay(0, style_.latestSwingTick * s.tickPeriod);
            delayMs = delay(random_);
        }
        clock_.advance(delayMs);
        if (s.tickPhase == TickPhase::Flying)
            tap();
    }
    return waitFor([&] {
        return s.ballInPlay == BallInPlay::None && s.tickPhase == TickPhase::Idle && s.windingUp == 0;
    });
}

bool GameBot::playGame() {
    const GameState& s = engine_.state();
    do {
        if (!playBall())
            return false;
        // The end of a game runs half a second after the last count.
    } while (s.ballsLeft != 10 && s.ballInPlay == BallInPlay::None && s.gameOver == 0);
    return waitFor([&] { return s.ballInPlay == BallInPlay::None && s.ballsLeft == 10 && s.gameOver == 0; });
}

}  // namespace zephron::sim
