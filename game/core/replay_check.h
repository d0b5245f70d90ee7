// The one replay check that the checking tool (zpcheck), the ranking server's intake and the game
// share: the record's fields, the ten balls recomputed and their sum against the final score.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/replay_record.h"

namespace zephron::core {

struct ReplayReport {
    std::string file;
    bool readable = true;
    bool valid = false;
    std::string player;        // UTF-8, trailing blanks removed
    std::optional<int> level;  // nullopt for an invalid level code
    int finalScore = 0;
    std::optional<std::vector<int>> balls;  // points of balls 1-10, when the fields allow recomputing
    std::optional<int> total;
    std::string failure;  // empty when valid
};

// Checks one record; `name` is what the report calls it (a file name, or empty).
ReplayReport CheckReplayRecord(const std::string& name, const ReplayRecord& record);

}  // namespace zephron::core
