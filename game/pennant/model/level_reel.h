// The graphical level lottery: a reel of level pictures that spins, is stopped by the player and
// lands on the drawn level through one of five stagings, then shows the correction. The whole
// draw is a queue of timed steps (a 30 ms tick or a longer wait) each leaving a frame to show;
// the window runs each step when its delay has passed and renders the frame, so the model never
// waits itself.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "core/random_source.h"

namespace zephron::pennant {

inline constexpr int kReelCell = 1500;  // one picture's height, in units of the picture area
inline constexpr int kReelTickMs = 30;
inline constexpr int kReelOpeningDelayMs = 1000;

// A picture on the reel: level 0 is the blank one; a level is shown in its in-use or its
// not-in-use picture.
struct ReelPicture {
    int level = 0;
    bool inUse = false;
    bool operator==(const ReelPicture&) const = default;
};

struct PlacedPicture {
    ReelPicture picture;
    int top = 0;  // from the top of the cell, in units; negative is above it
    bool operator==(const PlacedPicture&) const = default;
};

// What the window shows after a step.
struct ReelFrame {
    std::vector<PlacedPicture> pictures;  // painted in this order, clipped to the cell
    bool decisionFrame = false;           // the red frame around the picture
    bool correcting = false;              // "補正中" blinks while this holds
    bool buttonsEnabled = false;          // "ストップ" and "短縮"
};

// The row's draw as the set-up window hands it over.
struct ReelSetup {
    std::vector<int> levels;  // the levels in use, ascending
    bool correctionsActive = false;
    int percent = 0;  // the participant's correction percentage
    int steps = 0;    // the participant's correction steps; "no steps" (±999) count as 0
};

// How the reel lands on the drawn level.
enum class ReelStaging {
    ShortForm = -1,  // "短縮": no staging at all
    Plain = 0,       // roll onto the level
    Switch = 1,      // roll onto a decoy, then move to the level (or feint back to it)
    Teeter = 2,      // at 1 or 10: shake across the 1/10 boundary, teeter and fall
    Repeat = 3,      // the level comes in again and again
    Across = 4,      // the opposite end comes in again and again, then one cell across
};

enum class ReelDirection { Up, Down };  // Up: the next higher level comes in from above
enum class ReelDrawing { Normal = 0, BlankStart = 1, Repeat = 2 };
enum class ReelStop { Free = 0, Exact = 1, Feint = 2 };

// The level after `level` on the reel in `direction` (10 is followed by 1 going up).
int NextReelLevel(int level, ReelDirection direction);

class LevelReel {
  public:
    LevelReel(ReelSetup setup, core::RandomSource& random);

    // The delay before the next step is due; nullopt once the draw is over.
    std::optional<int> nextDelay() const;
    // Runs the step that is due and takes its frame.
    void step();
    bool finished() const { return finished_; }

    const ReelFrame& frame() const { return frame_; }
    // "補正中" is shown, toggled every 500 ms while the correction runs.
    bool correctingShown() const;
    std::int64_t elapsedMs() const { return now_; }

    // The buttons: both end the free spin at once; "短縮" also skips the staging.
    void pressStop();
    void pressShort();

    // The result, once finished: the position of the final level in the levels in use, and the
    // correction steps applied (0 when no correction ran).
    int drawnPosition() const;
    int finalLevel() const { return reelLevel_; }
    int appliedSteps() const { return applied_; }
    bool correctionRan() const { return correctionRan_; }
    // What the draw chose, for the window's tests and the tools.
    int realLevel() const { return real_; }
    int decoyLevel() const { return decoy_; }
    std::optional<ReelStaging> staging() const { return staging_; }

  private:
    enum class Kind { Show, EndFreeSpin, Close };
    struct Step {
        int delayMs = 0;
        Kind kind = Kind::Show;
        ReelFrame frame;
        int level = 0;   // the reel's level after the step
        int offset = 0;  // the offset carried after the step
        bool freeSpin = false;
    };

    // Appends the moves of the draw to the queue, from a given reel state.
    class Planner;

    void planOpening();
    void planFreeSpin();
    void endFreeSpin();
    void planLanding(Planner& plan);
    void planCorrection(Planner& plan);
    void endSpin();
    ReelPicture picture(int level) const;
    int draw(int n);

    ReelSetup setup_;
    core::RandomSource& random_;
    std::array<bool, 11> inUse_{};
    std::deque<Step> queue_;
    ReelFrame frame_;
    std::int64_t now_ = 0;
    std::int64_t blinkSince_ = 0;
    bool running_ = true;
    bool shortForm_ = false;
    bool finished_ = false;
    int reelLevel_ = 10;
    int reelOffset_ = 0;
    int spinStep_ = 0;  // the step reached by the opening spin
    int real_ = 0;
    int decoy_ = 0;
    std::optional<ReelStaging> staging_;
    int applied_ = 0;
    bool correctionRan_ = false;
};

// Settings 33/34 keep the window's place; a coordinate is stored only inside this range.
constexpr bool StorableReelCoordinate(int twips) {
    return twips > -1 && twips < 32767;
}

}  // namespace zephron::pennant
