// Where the ball is on its trajectory from tick to tick: the index steps of every special,
// its warps, the stop skip of the returning warps and the phases of 分身２.
#pragma once

#include "core/trajectory.h"

namespace zephron::core {

struct FlightCursor {
    int ballIndex = -1;
    int warpState = 0;
    int warpBackIndex = 0;
    float shownX = 0;
    int clonePhase = 0;

    // What one tick of 分身２ shows and does with the tick period.
    struct CloneStep {
        bool inZone = false;
        int phase = 0;  // the phase before it moved on: 1 behind, 2 in place, 0 or 3 ahead
        bool switchToFast = false;
        bool switchToNormal = false;
    };

    // Moves the index for one tick of the mover of `special`. `beforeJump` receives the
    // index after the plain step, before any warp.
    void advance(const Trajectory& t, int special, int warpTarget, int* beforeJump = nullptr);
    // 分身２ only: the phase logic after `advance`.
    CloneStep stepClonePhase(const Trajectory& t);
    // What the display step records after the ball was shown.
    void noteShown(const Trajectory& t, int special);
};

// The flight ends at the tick whose next position is unused.
inline bool FlightOver(const Trajectory& t, int ballIndex) {
    const int next = ballIndex + 1;
    return next < 0 || next >= kTrajectorySize || t[next] < 0;
}

// The tick (counted from 0) at which a replayed swing must start so that it reaches its
// judging frame, three ticks later, at index `swingMark`; -1 when no tick does.
int PlanReplaySwingTick(const Trajectory& t, int special, int warpTarget, int swingMark);

}  // namespace zephron::core
