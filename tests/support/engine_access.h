// The door through which tests set up an engine's state directly, to reach a moment that
// playing would take long to reach. The program has no such door.
#pragma once

#include "core/game_engine.h"

namespace zephron::core {

struct EngineTestAccess {
    static GameState& state(GameEngine& engine) { return engine.s_; }
    static ReplayRecord& replay(GameEngine& engine) { return engine.replay_; }
};

}  // namespace zephron::core
