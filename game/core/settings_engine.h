// Handing the stored settings to the game engine when the main window loads.
#pragma once

#include "core/game_engine.h"
#include "core/settings_store.h"

namespace zephron::core {

// Applies ball size, ball colour, background, comment, sound, personal results, panic mode and
// the playable levels, without storing anything. Out-of-range sizes and colours are left as
// the engine has them.
void ApplySettings(const Settings& settings, GameEngine& engine);

}  // namespace zephron::core
