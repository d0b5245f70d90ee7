// The Japanese pages of the ranking server: the ranking of each level and the intake's answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "page_names.h"
#include "ranking_store.h"
#include "refusal.h"

namespace zephron::server {

// Text for HTML: & < > " ' as character references. Input is UTF-8.
std::string HtmlEscaped(std::string_view text);

// A level's own page: its best hundred.
std::string RankingPageHtml(int level, const std::vector<RankedEntry>& best, int entries);

// The answer to an accepted submission, with its rank (`registeredBefore`: the same submission
// asked for again, shown where it stands now); and to a refused one, with the reason.
// `gameId` is the game's number in the store, for the link to its own page.
std::string AcceptedPageHtml(int level, int score, int rank, int entries, int gameId,
                             bool registeredBefore = false);
std::string RefusedPageHtml(Refusal refusal);

}  // namespace zephron::server
