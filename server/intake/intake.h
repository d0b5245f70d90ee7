// One call of the intake script: the query checked, the two uploaded files read and re-checked,
// the game added to the ranking of its level and that level's page made again.
#pragma once

#include <string>
#include <string_view>

#include "ranking_store.h"
#include "refusal.h"

namespace zephron::server {

struct IntakeFolders {
    std::string uploads;  // where the FTP server puts "<userid>_<level>_<serial>.RPY" and ".DAT"
    std::string pages;    // the web folder of "zprlev1.html" … "zprlevx.html"
};

struct IntakeAnswer {
    int status = 200;  // HTTP status
    std::string html;  // the Japanese answer page
    Refusal refusal = Refusal::None;
    int rank = 0;
};

IntakeAnswer RunIntake(const IntakeFolders& folders, RankingStore& store, std::string_view queryString);

// Writes every level's page from the store (at deployment, or after the pages were lost).
bool RegenerateAllPages(const std::string& pagesFolder, RankingStore& store);

}  // namespace zephron::server
