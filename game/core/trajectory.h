// The flight of a pitch, computed in full before the ball leaves the hand.
#pragma once

#include <array>
#include <optional>

#include "core/pitch_record.h"
#include "core/random_source.h"

namespace zephron::core {

// Room for the longest flight of every pitch the game defines (a slowing ball with three stops
// and a boomerang needs about 600 entries), with plenty to spare; only a hostile replay's random
// steps can ask for more, and its flight is cut at the end of the room.
constexpr int kTrajectorySize = 1001;
constexpr float kUnusedPosition = -100.0f;
// The highest index a build may write: the last index always stays unused so that every flight ends.
constexpr int kLastWritableIndex = kTrajectorySize - 2;

using Trajectory = std::array<float, kTrajectorySize>;
using RandomSteps = std::array<float, 4>;

// Base step in twips per tick for a speed in km/h, with the two single-precision roundings.
float BaseStep(int kmPerHour);

struct TrajectoryRequest {
    int kmPerHour = 60;
    SpeedRule rule = SpeedRule::Constant;
    int stopCount = 0;
    int specialType = 0;
    // The random rule uses these steps when given (replays); otherwise it draws new ones.
    std::optional<RandomSteps> recordedSteps;
};

struct TrajectoryResult {
    int lastIndex = 0;                        // index of the last used entry
    int turnIndex = -1;                       // first reversed index of specials 6 and 8, -1 otherwise
    RandomSteps randomSteps{-1, -1, -1, -1};  // the random rule's four steps, -1 for other rules
    bool stopCountError = false;  // stop count outside 0-3: built without stops ("ストップ回数エラー")
    bool truncated = false;       // the flight needed more than the usable entries and was cut there
};

// Fills `out` with the positions of every tick. `random` is used only by the random rule
// when no steps are recorded.
TrajectoryResult BuildTrajectory(const TrajectoryRequest& request, RandomSource& random, Trajectory& out);

}  // namespace zephron::core
