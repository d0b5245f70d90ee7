// What the replay checking tool says about one replay file.
#pragma once

#include <string>

#include "core/replay_check.h"

namespace zephron::zpcheck {

// The check itself is the core's, shared with the game and the ranking server.
using core::CheckReplayRecord;
using core::ReplayReport;

ReplayReport CheckReplayFile(const std::string& path);

std::string FormatText(const ReplayReport& report);
std::string FormatJson(const ReplayReport& report);

}  // namespace zephron::zpcheck
