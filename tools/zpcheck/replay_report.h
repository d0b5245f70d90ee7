// What the replay checking tool says about one replay file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/replay_record.h"

namespace zephron::zpcheck {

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

ReplayReport CheckReplayFile(const std::string& path);
ReplayReport CheckReplayRecord(const std::string& name, const core::ReplayRecord& record);

std::string FormatText(const ReplayReport& report);
std::string FormatJson(const ReplayReport& report);

}  // namespace zephron::zpcheck
