/*
 * Plans the whole level draw ahead as a queue of timed steps, each holding a snapshot of the
 * frame, level and offset. A nested Planner keeps a working copy of the reel and appends one step
 * per 30 ms tick or wait, so building a move never touches what the window shows. The constructor
 * queues the opening roll, five free-spin rounds and an EndFreeSpin marker. step() pops one entry,
 * copies a Show frame into frame_ and, on the marker, plans the landing, the correction and a
 * Close step from the last shown level and offset. The buttons delete the queued free-spin steps,
 * which brings the marker forward.
 */
#include "pennant/model/level_reel.h"

#include <algorithm>
#include <utility>

namespace zephron::pennant {
namespace {

// The opening roll starts at 60 units a tick and gains 5 each tick. Landings move a steady 60, so
// one 1500-unit cell takes 25 ticks.
constexpr int kOpeningStep = 60;
constexpr int kOpeningIncrement = 5;
constexpr int kLandingStep = 60;
constexpr int kFreeSpinRounds = 5;
constexpr int kCurtainTop = 500;  // the blank picture drawn over the reel once it stops
// Half a cell: the teeter pauses with both pictures half shown.
constexpr int kTeeterPoint = kReelCell / 2;
constexpr int kBlinkMs = 500;

// 1 maps to 10 and any other level maps to 1; planLanding calls it only for 1 or 10.
int Opposite(int level) {
    return level == 1 ? 10 : 1;
}

}  // namespace

int NextReelLevel(int level, ReelDirection direction) {
    // Wraps over 1..10. Going up, 10 gives 1 and 3 gives 4. Going down, (level + 8) % 10 + 1 turns
    // 1 into 10 and 5 into 4.
    return direction == ReelDirection::Up ? level % 10 + 1 : (level + 8) % 10 + 1;
}

// Builds the steps of the reel's moves: each tick advances the offset and leaves a frame.
class LevelReel::Planner {
  public:
    Planner(LevelReel& reel, ReelFrame frame, int level, int offset)
        : reel_(reel), frame_(std::move(frame)), level_(level), offset_(offset) {}

    int level() const { return level_; }
    int offset() const { return offset_; }
    ReelFrame& frame() { return frame_; }
    void setFreeSpin(bool on) { freeSpin_ = on; }

    // wait repeats the current frame after a delay; show emits it with no delay.
    void wait(int ms) { push(ms); }
    void show() { push(0); }

    // A roll over `cells` cells from `start`; returns the step reached (it grows by
    // `increment` after every tick).
    int roll(ReelDirection direction, int start, int cells, int step, int increment, ReelDrawing drawing,
             ReelStop stop) {
        // Each tick adds step to the offset and then grows step by increment. Whenever the offset
        // passes a full cell, it drops by 1500, the incoming level becomes current and the next
        // incoming level is chosen. Repeat drawing brings the current level in again, and Feint
        // brings start back on the last cell. With Free, the leftover offset carries over, so the
        // next roll continues without a jump.
        level_ = start;
        ReelPicture outgoing = drawing == ReelDrawing::BlankStart ? ReelPicture{} : reel_.picture(start);
        const auto incomingOf = [&](int cell) {  // cell counts from 1
            if (drawing == ReelDrawing::Repeat)
                return level_;
            if (cell == cells && stop == ReelStop::Feint)
                return start;
            return NextReelLevel(level_, direction);
        };
        int done = 0;
        int incoming = incomingOf(1);
        while (done < cells) {
            offset_ += step;
            step += increment;
            // Exact and Feint stops snap to the boundary on the tick that reaches it. This leaves
            // the reel at rest with offset 0 instead of overshooting into a further cell.
            if (done == cells - 1 && stop != ReelStop::Free && offset_ >= kReelCell) {
                // The last cell ends exactly on the boundary, the incoming level at rest.
                offset_ = 0;
                level_ = incoming;
                ++done;
                place({{reel_.picture(level_), 0}});
                push(kReelTickMs);
                break;
            }
            while (offset_ >= kReelCell && done < cells) {
                offset_ -= kReelCell;
                ++done;
                level_ = incoming;
                outgoing = reel_.picture(level_);
                incoming = done < cells                     ? incomingOf(done + 1)
                           : drawing == ReelDrawing::Repeat ? level_
                                                            : NextReelLevel(level_, direction);
            }
            drawPair(direction, outgoing, reel_.picture(incoming));
            push(kReelTickMs);
        }
        // The opening hands this final speed on to the constant-speed free-spin rounds.
        return step;
    }

    // One cell straight from the current level to `target`.
    void oneCell(ReelDirection direction, int target) {
        const ReelPicture outgoing = reel_.picture(level_);
        for (;;) {
            // Moves on from whatever offset it holds. The pair is drawn only below a full cell,
            // and the last step shows target alone at rest.
            offset_ += kLandingStep;
            if (offset_ >= kReelCell)
                break;
            drawPair(direction, outgoing, reel_.picture(target));
            push(kReelTickMs);
        }
        offset_ = 0;
        level_ = target;
        place({{reel_.picture(level_), 0}});
        push(kReelTickMs);
    }

    // Rolls from `start` (1 or 10) until both neighbours across the 1/10 boundary show half,
    // waits, then falls across (`complete`) or back.
    void teeter(int start, bool complete) {
        // Starting at 10 the reel goes up into 1, and starting at 1 it goes down into 10, so the
        // move always straddles the 1/10 boundary.
        const ReelDirection direction = start == 10 ? ReelDirection::Up : ReelDirection::Down;
        const int other = NextReelLevel(start, direction);
        const ReelPicture out = reel_.picture(start);
        const ReelPicture in = reel_.picture(other);
        do {
            offset_ += kLandingStep;
            drawPair(direction, out, in);
            push(kReelTickMs);
        } while (offset_ < kTeeterPoint);
        // After three seconds at half way, the offset runs on to a full cell or back to 0, clamped
        // so it ends exactly there.
        wait(3000);
        while (complete ? offset_ < kReelCell : offset_ > 0) {
            offset_ =
                complete ? std::min(offset_ + kLandingStep, kReelCell) : std::max(offset_ - kLandingStep, 0);
            drawPair(direction, out, in);
            push(kReelTickMs);
        }
        level_ = complete ? other : start;
        offset_ = 0;
        // No step is pushed for this rest picture; the caller's next wait or show emits it.
        place({{reel_.picture(level_), 0}});
    }

    void place(std::vector<PlacedPicture> pictures) { frame_.pictures = std::move(pictures); }
    // The reel shows `level` at rest, whatever it showed before.
    void restart(int level, int offset) {
        level_ = level;
        offset_ = offset;
    }

  private:
    // The outgoing picture at the offset and the incoming one a cell beyond it.
    void drawPair(ReelDirection direction, ReelPicture outgoing, ReelPicture incoming) {
        // Up moves the outgoing picture down by the offset, with the incoming one a cell above it;
        // Down mirrors this. At offset 0 only the outgoing picture shows, and at 1500 only the
        // incoming one.
        if (direction == ReelDirection::Up)
            place({{outgoing, offset_}, {incoming, offset_ - kReelCell}});
        else
            place({{outgoing, -offset_}, {incoming, kReelCell - offset_}});
    }

    void push(int delayMs) {
        Step s;
        s.delayMs = delayMs;
        // The frame is copied into the step, so later changes to frame_ leave queued steps as they
        // were. The freeSpin flag marks the steps endSpin may delete.
        s.frame = frame_;
        s.level = level_;
        s.offset = offset_;
        s.freeSpin = freeSpin_;
        reel_.queue_.push_back(std::move(s));
    }

    LevelReel& reel_;
    ReelFrame frame_;
    int level_;
    int offset_;
    bool freeSpin_ = false;
};

LevelReel::LevelReel(ReelSetup setup, core::RandomSource& random)
    : setup_(std::move(setup)), random_(random) {
    // Levels outside 1..10 are dropped before inUse_ is indexed, so the 11-entry array is never
    // overrun.
    std::erase_if(setup_.levels, [](int level) { return level < 1 || level > 10; });
    for (int level : setup_.levels)
        inUse_[static_cast<std::size_t>(level)] = true;
    // Both ±999 settings mean no steps and are treated as 0.
    if (setup_.steps == 999 || setup_.steps == -999)
        setup_.steps = 0;
    // Planning at once gives nextDelay a step before the window's first poll.
    planOpening();
}

ReelPicture LevelReel::picture(int level) const {
    if (level < 1 || level > 10)
        return {};
    return {level, inUse_[static_cast<std::size_t>(level)]};
}

int LevelReel::draw(int n) {
    return RandomInt(random_, n);
}

void LevelReel::planOpening() {
    // Black until the one-shot timer fires; then the blank picture rolls in from a cell above
    // and the levels follow, faster and faster.
    Planner plan(*this, ReelFrame{}, 10, -kReelCell);
    plan.wait(kReelOpeningDelayMs);
    spinStep_ = plan.roll(ReelDirection::Up, 10, 10, kOpeningStep, kOpeningIncrement, ReelDrawing::BlankStart,
                          ReelStop::Free);
    // This show step isn't a free-spin step, and pressStop and pressShort need
    // frame_.buttonsEnabled. The buttons therefore work only once this step has run, and the
    // opening can't be cut short.
    plan.frame().buttonsEnabled = true;
    plan.show();
    plan.setFreeSpin(true);
    for (int round = 0; round < kFreeSpinRounds; ++round)
        plan.roll(ReelDirection::Up, 10, 10, spinStep_, 0, ReelDrawing::Normal, ReelStop::Free);
    // The marker isn't flagged as free spin, so it survives endSpin and ends the spin either way.
    Step end;
    end.kind = Kind::EndFreeSpin;
    queue_.push_back(end);
}

std::optional<int> LevelReel::nextDelay() const {
    if (queue_.empty())
        return std::nullopt;
    return queue_.front().delayMs;
}

void LevelReel::step() {
    if (queue_.empty())
        return;
    Step s = std::move(queue_.front());
    queue_.pop_front();
    // Time advances before the step is taken, and blinking counts from the step that first sets
    // correcting.
    now_ += s.delayMs;
    switch (s.kind) {
        case Kind::Show: {
            const bool wasCorrecting = frame_.correcting;
            frame_ = std::move(s.frame);
            reelLevel_ = s.level;
            reelOffset_ = s.offset;
            if (frame_.correcting && !wasCorrecting)
                blinkSince_ = now_;
            break;
        }
        case Kind::EndFreeSpin:
            endFreeSpin();
            break;
        case Kind::Close:
            finished_ = true;
            break;
    }
}

bool LevelReel::correctingShown() const {
    // Shown from 0 to 499 ms after correcting starts, hidden from 500 to 999 ms, and so on.
    return frame_.correcting && ((now_ - blinkSince_) / kBlinkMs) % 2 == 0;
}

void LevelReel::pressStop() {
    // running_ turns false on the first accepted press, so a second press, or a press after the
    // free spin has ended, does nothing.
    if (!running_ || !frame_.buttonsEnabled)
        return;
    running_ = false;
    shortForm_ = false;
    endSpin();
}

void LevelReel::pressShort() {
    if (!running_ || !frame_.buttonsEnabled)
        return;
    running_ = false;
    shortForm_ = true;
    endSpin();
}

void LevelReel::endSpin() {
    frame_.buttonsEnabled = false;
    // The spin stops where it is, even mid-cell.
    std::erase_if(queue_, [](const Step& s) { return s.freeSpin; });
    // What is left at the front is the EndFreeSpin marker, which becomes due at once.
    if (!queue_.empty())
        queue_.front().delayMs = 0;
}

void LevelReel::endFreeSpin() {
    running_ = false;
    frame_.buttonsEnabled = false;
    // A blank picture at 500 is added over the frame as it stood, possibly mid-cell. Planning
    // continues from the last shown level and offset.
    frame_.pictures.push_back({ReelPicture{}, kCurtainTop});
    Planner plan(*this, frame_, reelLevel_, reelOffset_);
    planLanding(plan);
    planCorrection(plan);
    Step close;
    close.kind = Kind::Close;
    queue_.push_back(close);
}

void LevelReel::planLanding(Planner& plan) {
    const int n = static_cast<int>(setup_.levels.size());
    // With no levels in use, the reel keeps its current level as both the real and the decoy
    // level.
    if (n < 1) {
        real_ = decoy_ = reelLevel_;
        plan.wait(1000);
        return;
    }
    // The decoy and the real level are drawn independently, so they may coincide.
    const int d = setup_.levels[static_cast<std::size_t>(draw(n))];
    const int l = setup_.levels[static_cast<std::size_t>(draw(n))];
    real_ = l;
    decoy_ = d;
    if (shortForm_) {
        staging_ = ReelStaging::ShortForm;
        // Short form has no decoy: the reel jumps straight to the level, with the blank picture
        // kept at 500.
        decoy_ = l;
        plan.restart(l, 0);
        plan.place({{ReelPicture{}, kCurtainTop}, {picture(l), 0}});
        plan.show();
    } else {
        std::optional<ReelStaging> action;
        int decoy = l;
        // Only 1 and 10 can teeter, repeat or cross. For draw(100): below 25 teeters, keeping the
        // level as decoy unless draw(10) is 6 or more; 25 to 44 repeats; 45 to 49 crosses from the
        // opposite end; the rest fall through.
        if (l == 1 || l == 10) {
            const int x = draw(100);
            if (x < 25) {
                action = ReelStaging::Teeter;
                decoy = draw(10) < 6 ? l : Opposite(l);
            } else if (x < 45) {
                action = ReelStaging::Repeat;
            } else if (x < 50) {
                action = ReelStaging::Across;
                decoy = Opposite(l);
            }
        }
        if (!action) {
            // Values of 70 or more switch from the independent decoy; the rest roll plainly.
            if (draw(100) >= 70) {
                action = ReelStaging::Switch;
                decoy = d;
            } else {
                action = ReelStaging::Plain;
            }
        }
        staging_ = action;
        decoy_ = decoy;
        const int z = draw(100) + 1;
        // Sets the lead-in length. z from 1 to 10 gives 3 cells, up to 30 gives 4, up to 70 gives
        // 5, up to 90 gives 6, and beyond gives 7.
        const int k = z <= 10 ? 3 : z <= 30 ? 4 : z <= 70 ? 5 : z <= 90 ? 6 : 7;

        const auto up = ReelDirection::Up;
        const auto down = ReelDirection::Down;
        if (*action == ReelStaging::Repeat || *action == ReelStaging::Across) {
            plan.roll(up, decoy, k, kLandingStep, 0, ReelDrawing::Repeat, ReelStop::Exact);
        } else {
            // Starting k levels below the decoy, wrapped into 1..10, makes the roll land on it:
            // decoy 2 with k 5 starts at 7 and passes 8, 9, 10, 1, 2.
            int from = decoy - k;
            if (from < 1)
                from += 10;
            plan.roll(up, from, k, kLandingStep, 0, ReelDrawing::Normal, ReelStop::Exact);
        }
        switch (*action) {
            case ReelStaging::Plain:
                plan.wait(1000);
                break;
            case ReelStaging::Switch:
                plan.wait(2000);
                // Decoy 8 and level 5 roll down three cells through 7 and 6. Equal values feint
                // instead, rolling to an end and then bringing the same level back.
                if (decoy > l) {
                    plan.roll(down, decoy, decoy - l, kLandingStep, 0, ReelDrawing::Normal, ReelStop::Exact);
                } else if (decoy < l) {
                    plan.roll(up, decoy, l - decoy, kLandingStep, 0, ReelDrawing::Normal, ReelStop::Exact);
                } else if (draw(2) == 0) {
                    plan.roll(up, decoy, 11 - decoy, kLandingStep, 0, ReelDrawing::Normal, ReelStop::Feint);
                } else {
                    plan.roll(down, decoy, decoy, kLandingStep, 0, ReelDrawing::Normal, ReelStop::Feint);
                }
                break;
            case ReelStaging::Teeter: {
                plan.wait(2000);
                const bool fromTen = decoy == 10;
                // Four single cells alternate across the boundary, going up first from 10 and down
                // first from 1, so the reel is back on the decoy before it teeters. It falls
                // across only when the decoy is the opposite end, which leaves it on the level.
                for (int i = 0; i < 4; ++i) {
                    const ReelDirection dir = (i % 2 == 0) == fromTen ? up : down;
                    plan.roll(dir, plan.level(), 1, kLandingStep, 0, ReelDrawing::Normal, ReelStop::Exact);
                }
                plan.teeter(decoy, decoy != l);
                break;
            }
            case ReelStaging::Repeat:
                plan.wait(2000);
                break;
            case ReelStaging::Across:
                plan.wait(2000);
                // The decoy is the opposite end, so one cell up from 10 or down from 1 reaches the
                // level.
                plan.roll(decoy == 10 ? up : down, decoy, 1, kLandingStep, 0, ReelDrawing::Normal,
                          ReelStop::Exact);
                break;
            case ReelStaging::ShortForm:
                break;
        }
    }
    // The decision.
    plan.wait(1000);
    plan.frame().decisionFrame = true;
    plan.show();
    plan.wait(1000);
}

void LevelReel::planCorrection(Planner& plan) {
    const int l = plan.level();
    const int percent = setup_.percent;
    // The correction runs only when the percent has room to move: a positive percent needs a level
    // below 10, a negative one needs a level above 1, and the landed level must be in use.
    const bool runs = setup_.correctionsActive && ((percent > 0 && l < 10) || (percent < 0 && l > 1));
    const auto& levels = setup_.levels;
    const auto at = std::find(levels.begin(), levels.end(), l);
    if (!runs || at == levels.end())
        return;
    correctionRan_ = true;
    plan.frame().decisionFrame = false;
    plan.frame().correcting = true;
    plan.show();

    const int n = static_cast<int>(levels.size());
    const int position = static_cast<int>(at - levels.begin());
    // Steps move along the levels in use and are clamped to their ends. With levels 2, 4, 6, 8,
    // landing on 4 with +5 steps reaches index 3, applies 2 and ends on 8.
    const int target = std::clamp(position + setup_.steps, 0, n - 1);
    applied_ = target - position;
    const int result = levels[static_cast<std::size_t>(target)];
    const ReelDirection direction = percent > 0 ? ReelDirection::Up : ReelDirection::Down;
    if (shortForm_) {
        plan.oneCell(direction, result);
    } else if (applied_ != 0) {
        // The roll passes every level between, in use or not: from 4 up to 8 is (8 - 4 + 10) % 10
        // = 4 cells.
        const int cells = direction == ReelDirection::Up ? (result - l + 10) % 10 : (l - result + 10) % 10;
        plan.roll(direction, l, cells, kLandingStep, 0, ReelDrawing::Normal, ReelStop::Exact);
    } else if (draw(100) < 40) {
        plan.roll(direction, l, 1, kLandingStep, 0, ReelDrawing::Repeat, ReelStop::Exact);
    } else {
        const int cells = direction == ReelDirection::Up ? 11 - l : l;
        plan.roll(direction, l, cells, kLandingStep, 0, ReelDrawing::Normal, ReelStop::Feint);
    }
    plan.frame().correcting = false;
    plan.show();
    plan.wait(1000);
    plan.frame().decisionFrame = true;
    plan.show();
    plan.wait(1000);
}

int LevelReel::drawnPosition() const {
    const auto& levels = setup_.levels;
    const auto at = std::find(levels.begin(), levels.end(), reelLevel_);
    // Zero when the final level isn't among the levels in use.
    return at == levels.end() ? 0 : static_cast<int>(at - levels.begin());
}

}  // namespace zephron::pennant
