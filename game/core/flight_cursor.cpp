/*
 * Steps a ball's trajectory index one tick at a time for each special mover. It handles the
 * forward warp, the returning warps back to the last position at or below 3000, the one-tick stop
 * skip and the 分身２ phase cycle. PlanReplaySwingTick drives a fresh cursor through the same
 * per-tick order: advance, then the clone phase for special 3, then noteShown.
 */
#include "core/flight_cursor.h"

namespace zephron::core {
namespace {

constexpr float kWarpFrom = 3000;
constexpr float kWarpTo = 4450;
constexpr float kReturnWarpAt = 5700;
constexpr float kCloneZoneEnd = 7000;
constexpr int kStopSkip = 20;

// Indices off either end read as kUnusedPosition, so a warp target or a 20-step skip past the end
// never reads outside the trajectory.
float at(const Trajectory& t, int i) {
    return (i >= 0 && i < kTrajectorySize) ? t[i] : kUnusedPosition;
}

}  // namespace

void FlightCursor::advance(const Trajectory& t, int special, int warpTarget, int* beforeJump) {
    if (special == 3) {
        // Phases 1 and 2 keep the index; with the phase cycling 1, 2, 3 inside the zone, each
        // position stays for three ticks.
        if (clonePhase == 0 || clonePhase == 3 || clonePhase == 4)
            ++ballIndex;
        if (beforeJump)
            *beforeJump = ballIndex;
        return;
    }
    ++ballIndex;
    if (beforeJump)
        *beforeJump = ballIndex;
    const float x = at(t, ballIndex);
    if (special == 4) {
        if (x > kWarpFrom && x < kWarpTo)
            ballIndex = warpTarget;
    } else if (special == 5 || special == 9) {
        if (x <= kWarpFrom)
            warpBackIndex = ballIndex;
        // warpState 0 marks the first arrival at 5700 or beyond; the index goes back to the last
        // position found at or below 3000.
        if (x >= kReturnWarpAt && warpState == 0) {
            ballIndex = warpBackIndex;
            warpState = 1;
        } else if (special == 9 && x >= kReturnWarpAt && warpState == 1) {
            // The second return; else-if, so one arrival at 5700 never counts twice.
            ballIndex = warpBackIndex;
            warpState = 2;
        }
        // On the later passes a stop lasts a single tick.
        const bool skipping = special == 5 ? warpState == 1 : warpState > 0;
        if (skipping && at(t, ballIndex) == shownX)
            ballIndex += kStopSkip;
    }
}

FlightCursor::CloneStep FlightCursor::stepClonePhase(const Trajectory& t) {
    CloneStep step;
    // Indices up to 4 never count as in the zone, even when their positions lie below 7000.
    step.inZone = at(t, ballIndex) < kCloneZoneEnd && ballIndex > 4;
    step.phase = clonePhase;
    if (step.inZone) {
        step.switchToFast = clonePhase == 0;
        // Phase 0 is left once, asking for the fast period; after that the phase cycles 1, 2, 3,
        // 1.
        clonePhase = clonePhase + 1 == 4 ? 1 : clonePhase + 1;
    } else if (clonePhase == 3) {
        step.switchToNormal = true;
        clonePhase = 4;
    }
    return step;
}

void FlightCursor::noteShown(const Trajectory& t, int special) {
    if (special == 5 || special == 9)
        shownX = at(t, ballIndex);
}

int PlanReplaySwingTick(const Trajectory& t, int special, int warpTarget, int swingMark) {
    if (swingMark < 0)
        return -1;
    FlightCursor cursor;
    // A flight has at most a few thousand ticks (分身２ spends three on each position).
    for (int tick = 0; tick < 4 * kTrajectorySize; ++tick) {
        if (FlightOver(t, cursor.ballIndex))
            return -1;
        cursor.advance(t, special, warpTarget);
        if (special == 3)
            cursor.stepClonePhase(t);
        cursor.noteShown(t, special);
        // Ticks 0 and 1 are never chosen. Example: reaching swingMark at tick 7 gives a swing
        // start at tick 5.
        if (tick >= 2 && cursor.ballIndex == swingMark)
            return tick - 2;
    }
    return -1;
}

}  // namespace zephron::core
