// One call of the intake script: the query checked, the two uploaded files read and re-checked,
// the game added to the ranking of its level.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "ranking_store.h"
#include "refusal.h"

namespace zephron::server {

struct IntakeFolders {
    std::string uploads;  // where the FTP server puts "<userid>_<level>_<serial>.RPY" and ".DAT"
    // When the upload folder was last swept for stale halves: a resident program keeps it and
    // sweeps once a minute; without one (a CGI process) every call sweeps.
    std::time_t* lastSweep = nullptr;
};

struct IntakeAnswer {
    int status = 200;  // HTTP status
    std::string html;  // the Japanese answer page
    Refusal refusal = Refusal::None;
    int rank = 0;
    bool registeredBefore = false;  // the same submission asked for again
};

IntakeAnswer RunIntake(const IntakeFolders& folders, RankingStore& store, std::string_view queryString);

}  // namespace zephron::server
