// A level's ranking, a hundred games a page, each row linking to its game and its player.
#pragma once

#include <string>
#include <vector>

#include "ranking_store.h"

namespace zephron::server {

// Page `page` (1 is the best hundred) of `level`; `rows` are that page's games and `entries` all
// of the level's.
std::string LevelPageHtml(int level, int page, const std::vector<RankedEntry>& rows, int entries);

// How many pages `entries` games fill; an empty level still has its first page.
int LevelPageCount(int entries);

}  // namespace zephron::server
