// Rank numbers of a level's list, the same for every store.
#pragma once

#include <vector>

#include "ranking_store.h"

namespace zephron::server {

// Gives the rows (best first) their ranks: equal scores share one, the next score's rank counts
// every row above it, as on the game's own lists.
void AssignSharedRanks(std::vector<RankedEntry>& rows);

}  // namespace zephron::server
