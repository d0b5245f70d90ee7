// One ranked game: its ten balls as the game's ranking window lists them, who played it, its
// rank, and its replay file to download.
#pragma once

#include <string>
#include <vector>

#include "core/binary_io.h"
#include "core/judgment.h"
#include "ranking_store.h"

namespace zephron::server {

// One row of the per-ball list.
struct BallLine {
    int ball = 0;  // 1-10
    int points = 0;
    std::string pitchName;  // UTF-8
    bool serious = false;   // a 本気 ball, named in red
    core::PointClass pointClass = core::PointClass::Miss;
};

// The ten balls of a stored replay, recomputed by the game's own rules; empty when the bytes
// are not a replay that passes the game's check.
std::vector<BallLine> BallsOfReplay(const core::Bytes& replay);

std::string GamePageHtml(const RankedGame& game);

}  // namespace zephron::server
