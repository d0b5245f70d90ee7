// Wiring of the players and rankings part into the running game.
#include "app_parts.h"

namespace zephron::ui {

std::shared_ptr<void> WirePlayersAndRankings(AppParts& /*parts*/) {
    return nullptr;
}

}  // namespace zephron::ui
