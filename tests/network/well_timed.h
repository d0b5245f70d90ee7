// The scripted batter of the match tests: the first tick at which a pitch reaches the home-run
// zone, where a swing scores well.
#pragma once

#include "core/simulate.h"
#include "network/model/match_pitch.h"

namespace zephron::network::test {

inline int WellTimedTick(const PitchChoice& choice) {
    core::Trajectory flight;
    core::SeededRandom unused(0);
    core::BuildPitchTrajectory(choice.pitch, BallSteps(choice), unused, flight);
    for (int i = 0; i < core::kTrajectorySize; ++i) {
        if (flight[i] >= core::field::kHomeRunStart)
            return i;
    }
    return -1;
}

}  // namespace zephron::network::test
