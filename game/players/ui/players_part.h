// The players and rankings part plugged into the running game.
#pragma once

#include "ui/app_parts.h"

namespace zephron::players {

// The roster and both ranking lists for the whole run: the current player bats, finished games
// enter the lists, and the keys and menus open the part's windows.
std::shared_ptr<void> WirePlayersAndRankings(ui::AppParts& parts);

}  // namespace zephron::players
