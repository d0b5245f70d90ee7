// Which menu entries are open: one function of the game state and the holds on input.
#pragma once

#include "core/game_state.h"
#include "core/view_state.h"

namespace zephron::core {

// A level the player may choose: 1-5 always, 6-10 once unlocked.
bool LevelPlayable(const GameState& s, int level);

// `held` is true while anything holds the input back (a ranking window, a match being agreed).
MenuView MenusFor(const GameState& s, bool held);

}  // namespace zephron::core
