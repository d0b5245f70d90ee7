// The flight of a ball, tick by tick: the movers of the specials, the swing and the batted ball.
#include <algorithm>

#include "core/game_engine.h"

namespace zephron::core {
namespace {

// Trajectory x positions that bound the display effects: special 1 hides the ball between the
// vanish marks, special 2 shows clones inside the clone band, and special 7 hides it from
// kVanishTwoFrom.
constexpr float kVanishFrom = 2200;
constexpr float kVanishTo = 4450;
constexpr float kClonesFrom = 2000;
constexpr float kClonesTo = 7000;
constexpr float kVanishTwoFrom = 5700;
// The training zoom bar is x less kZoomLeft, clamped to 0..kZoomWidth: x = 8000 gives 500, x =
// 7000 gives 0, and x = 9500 gives 1830.
constexpr float kZoomLeft = 7500;
constexpr float kZoomWidth = 1830;
constexpr int kFinalPitcherFrame = 12;
constexpr int kLastBatterFrame = 7;
constexpr int kJudgingFrame = 5;
constexpr int kDotsPerTrail = 20;

// Checked before every write into the shape and dot arrays, so an index outside them is skipped
// rather than written.
bool validShape(int i) {
    return i >= 0 && i < kBallShapes;
}
bool validDot(int i) {
    return i >= 0 && i < kTrailDots;
}

}  // namespace

// Dispatches on the phase: Flying moves the ball, and CountingUp runs the count and its follow-up.
// Any other phase does no work, yet touch() and the waiting commands still run.
void GameEngine::TickProc() {
    // A tick that falls due while one is still running is dropped, never run inside it.
    if (inTick_)
        return;
    inTick_ = true;
    if (s_.tickPhase == TickPhase::Flying) {
        FlightTick();
    } else if (s_.tickPhase == TickPhase::CountingUp) {
        CountUpTick();
        AfterCountTick();
    }
    inTick_ = false;
    touch();
    // What listeners asked for during the tick runs now that it is over.
    runWaitingCommands();
}

void GameEngine::FlightTick() {
    // The phase goes to Idle before EndOfFlight, which may set it back to Flying to finish a
    // swing.
    if (FlightOver(s_.trajectory, cursor_.ballIndex)) {
        if (validShape(cursor_.ballIndex)) {
            v_.ball[cursor_.ballIndex] = false;
            v_.cloneBehind[cursor_.ballIndex] = false;
            v_.cloneAhead[cursor_.ballIndex] = false;
        }
        setTickPhase(TickPhase::Idle);
        MMTimerStop();
        EndOfFlight();
        return;
    }
    // The mover runs until the judging frame, and after it only for a ball with no points. The
    // swing steps from the judging frame on, so at frame 5 both run in one tick.
    if (s_.batterFrame <= kJudgingFrame || s_.ballPoints <= 0)
        runMover();
    if (s_.batterFrame >= kJudgingFrame)
        SwingStep();
}

void GameEngine::showBallAt(int index) {
    if (validShape(s_.shownIndex))
        v_.ball[s_.shownIndex] = false;
    if (validShape(index))
        v_.ball[index] = true;
}

void GameEngine::runMover() {
    const int special = s_.flightSpecial;
    cursor_.advance(s_.trajectory, special, s_.warpTarget);
    // The recorded swing of a replay starts at its planned tick.
    if (inReplayModes() && flightTick_ == replaySwingTick_)
        s_.swung = 1;
    ++flightTick_;
    const int i = cursor_.ballIndex;
    const float x = validShape(i) ? s_.trajectory[i] : kUnusedPosition;

    // Special 3 moves among shapes three indexes apart while in its zone. It switches the timer to
    // the fast period on entering and back on leaving, and runs the common tail after the display.
    if (special == 3) {
        const FlightCursor::CloneStep step = cursor_.stepClonePhase(s_.trajectory);
        if (step.inZone) {
            if (step.switchToFast) {
                MMTimerStop();
                MMTimerStart(s_.fastTickPeriod);
            }
            auto set = [this](int k, bool on) {
                if (validShape(k))
                    v_.ball[k] = on;
            };
            if (step.phase == 1) {
                set(i + 3, false);
                set(i - 3, true);
            } else if (step.phase == 2) {
                set(i - 3, false);
                set(i, true);
                s_.shownIndex = static_cast<std::int16_t>(i);
            } else {
                set(s_.shownIndex, false);
                set(i + 3, true);
            }
        } else {
            if (step.switchToNormal) {
                MMTimerStop();
                MMTimerStart(s_.tickPeriod);
            }
            showBallAt(i);
            s_.shownIndex = static_cast<std::int16_t>(i);
        }
        moverCommonTail();
        return;
    }

    moverCommonTail();  // pitcher and swing come before the display for every other special
    switch (special) {
        case 1:
            if (validShape(s_.shownIndex))
                v_.ball[s_.shownIndex] = false;
            // Visible only at or outside the marks: x = 3000 hides the ball, while x = 2200 still
            // shows it.
            if (validShape(i))
                v_.ball[i] = x <= kVanishFrom || x >= kVanishTo;
            break;
        case 2:
            showBallAt(i);
            if (validShape(s_.shownIndex)) {
                v_.cloneBehind[s_.shownIndex] = false;
                v_.cloneAhead[s_.shownIndex] = false;
            }
            if (validShape(i) && x > kClonesFrom && x < kClonesTo) {
                v_.cloneBehind[i] = true;
                v_.cloneAhead[i] = true;
            }
            break;
        case 7:
            if (validShape(s_.shownIndex))
                v_.ball[s_.shownIndex] = false;
            if (validShape(i)) {
                // Hidden from kVanishTwoFrom to the end of the hit zone, unless the batter is past
                // frame 4.
                v_.ball[i] = x < kVanishTwoFrom || x > field::kHitZoneEnd || s_.batterFrame > 4;
            }
            break;
        default:
            showBallAt(i);
            break;
    }
    s_.shownIndex = static_cast<std::int16_t>(i);
    cursor_.noteShown(s_.trajectory, special);
    if (s_.gameMode == ModeTraining && s_.batterFrame <= kJudgingFrame) {
        v_.zoomBarX = std::clamp(x - kZoomLeft, 0.0f, kZoomWidth);
    }
}

// Pitcher follow-through and the swing frames of one mover tick.
void GameEngine::moverCommonTail() {
    if (cursor_.ballIndex % 2 == 0 && s_.pitcherFrame < kFinalPitcherFrame) {
        v_.pitcherFrame = s_.pitcherFrame;
        ++s_.pitcherFrame;
    }
    // After a swing, the batter advances one frame per tick up to kLastBatterFrame. The swing
    // sound plays on frame 2, only with sound on and outside silent simulation.
    if (s_.swung == 1 && s_.batterFrame < kLastBatterFrame) {
        v_.batterFrame = s_.batterFrame;
        if (s_.batterFrame == 2 && s_.soundOn == 1 && s_.silentSim == 0)
            io_.sound.playEffect(SoundEffect::Swing);
        ++s_.batterFrame;
    }
    // Special 3 returns before runMover's zoom bar update, so the bar is set here.
    if (s_.flightSpecial == 3 && s_.gameMode == ModeTraining && s_.batterFrame <= kJudgingFrame &&
        validShape(cursor_.ballIndex)) {
        v_.zoomBarX = std::clamp(s_.trajectory[cursor_.ballIndex] - kZoomLeft, 0.0f, kZoomWidth);
    }
}

// At the judging frame, the hit trail starts at the first dot of the trail picked by the timing
// code: timing code 3 starts at dot 60.
void GameEngine::SwingStep() {
    if (s_.batterFrame == kJudgingFrame) {
        JudgeSwing(validShape(cursor_.ballIndex) ? s_.trajectory[cursor_.ballIndex] : kUnusedPosition);
        s_.hitTrailIndex = static_cast<std::int16_t>(s_.timingCode * kDotsPerTrail);
    }
    AdvanceHitTrail();
    // A trail index at a multiple of 20, with the swing at its last frame and points scored, ends
    // the trail.
    if (s_.hitTrailIndex % kDotsPerTrail == 0 && s_.batterFrame == kLastBatterFrame && s_.ballPoints > 0) {
        if (validDot(s_.hitTrailIndex))
            v_.dot[s_.hitTrailIndex] = false;
        cursor_.ballIndex = kLastWritableIndex;  // index 500 is unused: the flight ends at the next tick
    }
}

void GameEngine::AdvanceHitTrail() {
    if (s_.ballPoints > 0) {
        ++s_.hitTrailIndex;
        if (validDot(s_.hitTrailIndex - 1))
            v_.dot[s_.hitTrailIndex - 1] = false;
        if (validShape(cursor_.ballIndex))
            v_.ball[cursor_.ballIndex] = false;
        if (validDot(s_.hitTrailIndex))
            v_.dot[s_.hitTrailIndex] = true;
    }
    if (s_.batterFrame <= 6) {
        v_.batterFrame = s_.batterFrame;
        ++s_.batterFrame;
    }
}

void GameEngine::EndOfFlight() {
    // The result is handled only when there was no swing or the swing is past its frames.
    // Otherwise one more batter frame is shown and flight ticks restart, so FlightTick comes back
    // here once the swing has run out.
    if (s_.swung == 0 || s_.batterFrame >= kLastBatterFrame) {
        kekka_shori();
        return;
    }
    // The swing is still on its way: finish it on the next ticks; it is never judged now.
    v_.batterFrame = s_.batterFrame;
    ++s_.batterFrame;
    setTickPhase(TickPhase::Flying);
    MMTimerStart(s_.tickPeriod);
}

// Fills dot positions 1 to 140 as seven trails of 20 dots, each 95 lower than the last, stepping
// toward 9875 − 85 × width. For trail 3 the end is 1375 and the step 350.75, so dot 61 sits at
// (8039.25, 1805).
void GameEngine::LayOutHitTrails() {
    static constexpr int kWidth[7] = {20, 50, 78, 100, 78, 50, 20};
    static constexpr float kStart[7] = {7980, 8160, 8310, 8390, 8470, 8620, 8820};
    for (int t = 0; t < 7; ++t) {
        const float end = 9875.0f - 85.0f * static_cast<float>(kWidth[t]);
        const float dx = (kStart[t] - end) / 20.0f;
        float x = kStart[t];
        float y = 1900;
        for (int j = 1; j <= kDotsPerTrail; ++j) {
            x -= dx;
            y -= 95;
            v_.dotPosition[t * kDotsPerTrail + j] = {x, y};
        }
    }
}

void GameEngine::hideAllBalls() {
    v_.ball.fill(false);
    v_.cloneBehind.fill(false);
    v_.cloneAhead.fill(false);
    v_.dot.fill(false);
}

void GameEngine::paintBalls(std::uint32_t fill) {
    v_.ballFill = fill;
    touch();
}

}  // namespace zephron::core
