// One player's games across the levels, best first, each linking to its own page.
#pragma once

#include <string>
#include <vector>

#include "ranking_store.h"

namespace zephron::server {

// `games` as RankingStore::playerGames gives them; never empty for a player that exists.
std::string PlayerPageHtml(const std::vector<RankedEntry>& games);

}  // namespace zephron::server
