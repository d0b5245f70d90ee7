#include "core/trajectory.h"

#include <cmath>

namespace zephron::core {
namespace {

// Every value the game keeps is single precision; intermediate products are exact in double
// and rounded once when stored, as the replays expect.
float single(double value) {
    return static_cast<float>(value);
}

constexpr float kRisingChange = 2700;
constexpr float kSlowingChange = 4300;
constexpr float kDropChange = 5500;
constexpr float kRandomSegmentEnds[3] = {3000, 4300, 5600};
constexpr int kStopCopies = 20;
constexpr float kMirrorCentre = 7550;
constexpr float kReturnWarpStart = 5700;

// Appends positions, never past the last writable index.
class TrajectoryWriter {
  public:
    explicit TrajectoryWriter(Trajectory& t) : t_(t) {
        t_.fill(kUnusedPosition);
        t_[0] = field::kRelease;
    }
    bool full() const { return count_ > kLastWritableIndex; }
    bool push(float x) {
        if (full()) {
            truncated_ = true;
            return false;
        }
        t_[count_++] = x;
        return true;
    }
    float last() const { return t_[count_ - 1]; }
    // Goes back so that the next push writes index `lastIndex` + 1.
    void rewindTo(int lastIndex) { count_ = lastIndex + 1; }
    int lastIndex() const { return count_ - 1; }
    bool truncated() const { return truncated_; }

  private:
    Trajectory& t_;
    int count_ = 1;
    bool truncated_ = false;
};

// The step of each rule; called once per appended position with the position it starts from.
class SpeedStepper {
  public:
    SpeedStepper(const TrajectoryRequest& req, float base, RandomSource& random) : req_(req), b_(base) {
        if (req.rule == SpeedRule::Random) {
            for (int i = 0; i < 4; ++i) {
                float r =
                    req.recordedSteps ? (*req.recordedSteps)[i] : single((random.next() * 1.5 + 0.5) * b_);
                // A negative step would never reach the batter. NaN is treated the same way.
                if (!(r >= 0))
                    r = 999;
                randomSteps_[i] = r;
            }
        }
        if (req.rule == SpeedRule::Drop)
            d_ = single(0.4 * b_);
        if (req.rule == SpeedRule::Surge)
            d_ = single(2.1 * b_);
    }

    float next(float last, int stopsDone) {
        lastStep_ = stepFrom(last, stopsDone);
        return lastStep_;
    }

    // Slowing balls keep decaying while they stand at a stop.
    void onStopCopy() {
        if (req_.rule == SpeedRule::Slowing && slowingStarted_)
            c_ = single(c_ * 0.995);
    }

    float lastStep() const { return lastStep_; }
    const RandomSteps& randomSteps() const { return randomSteps_; }

  private:
    float stepFrom(float last, int stopsDone) {
        switch (req_.rule) {
            case SpeedRule::Constant:
                return b_;
            case SpeedRule::Slowing:
                if (last <= kSlowingChange)
                    return b_;
                if (!slowingStarted_) {
                    c_ = single(0.6 * b_);
                    slowingStarted_ = true;
                }
                c_ = single(c_ * ((stopsDone == 0 && req_.stopCount >= 1) ? 0.995 : 0.993));
                return c_;
            case SpeedRule::Rising:
                // The factor is kept in single precision like every other value of the flight.
                e_ = single(e_ + (last <= kRisingChange ? 0.01 : 0.04));
                return single(static_cast<double>(b_) * e_);
            case SpeedRule::Random:
                if (last <= kRandomSegmentEnds[0])
                    return randomSteps_[0];
                if (last <= kRandomSegmentEnds[1])
                    return randomSteps_[1];
                if (last <= kRandomSegmentEnds[2])
                    return randomSteps_[2];
                // With three stops the third segment runs on to the third stop.
                if (req_.stopCount == 3 && stopsDone < 3)
                    return randomSteps_[2];
                return randomSteps_[3];
            case SpeedRule::Drop:
            case SpeedRule::Surge:
                return last <= kDropChange ? b_ : d_;
        }
        return b_;
    }

    const TrajectoryRequest& req_;
    float b_;
    float c_ = 0;
    float d_ = 0;
    float e_ = 0.5f;
    bool slowingStarted_ = false;
    float lastStep_ = 0;
    RandomSteps randomSteps_{-1, -1, -1, -1};
};

void buildForward(const TrajectoryRequest& req, int stops, SpeedStepper& stepper, TrajectoryWriter& w) {
    float last = w.last();
    for (int j = 0; j < stops && !w.full(); ++j) {
        const float stopPoint = field::kStopPoints[j];
        while (last <= stopPoint && !w.full()) {
            const float p = single(static_cast<double>(last) + stepper.next(last, j));
            if (p <= stopPoint) {
                w.push(p);
                last = p;
                continue;
            }
            w.push(stopPoint);
            if (req.rule == SpeedRule::Slowing) {
                // A slowing ball touches the stop point once and stands where it would have been.
                w.push(p);
                for (int k = 0; k < kStopCopies; ++k) {
                    w.push(p);
                    stepper.onStopCopy();
                }
            } else {
                for (int k = 0; k < kStopCopies; ++k)
                    w.push(stopPoint);
                w.push(p);
            }
            last = p;
        }
    }
    while (last <= field::kEnd && !w.full()) {
        last = single(static_cast<double>(last) + stepper.next(last, stops));
        w.push(last);
    }
}

// 戻るワープ２: everything past 5700 is mirrored about 7550, then the ball flies home.
int applyReturnWarp2(Trajectory& t, TrajectoryWriter& w, float returnStep) {
    int turnIndex = -1;
    for (int i = 1; i < kTrajectorySize && t[i] >= 0; ++i) {
        if (t[i] > kReturnWarpStart) {
            // nearbyint rounds halves to even under the default rounding mode.
            t[i] = kMirrorCentre + std::nearbyint(kMirrorCentre - t[i]);
            if (turnIndex < 0)
                turnIndex = i;
        }
    }
    while (w.last() >= field::kRelease && w.push(w.last() - returnStep)) {
    }
    return turnIndex;
}

// ブーメラン: from its last position before 8455 the ball flies back to the pitcher.
int applyBoomerang(Trajectory& t, TrajectoryWriter& w, float returnStep) {
    int k = 1;
    while (k < kTrajectorySize && t[k] >= 0 && t[k] < field::kBoomerangTurn)
        ++k;
    if (k >= kTrajectorySize || !(t[k] >= 0))
        return -1;
    // Rewind the writer to the turn and write the way back over the rest of the flight.
    const int forwardEnd = w.lastIndex();
    for (int m = k; m <= forwardEnd; ++m)
        t[m] = kUnusedPosition;
    w.rewindTo(k - 1);
    while (w.last() >= field::kRelease && w.push(w.last() - returnStep)) {
    }
    return k;
}

}  // namespace

float BaseStep(int kmPerHour) {
    const float perHour = single(static_cast<double>(kmPerHour) / 3600.0 * 371.5 * 1000.0);
    return single(static_cast<double>(perHour) / 100.0);
}

TrajectoryResult BuildTrajectory(const TrajectoryRequest& request, RandomSource& random, Trajectory& out) {
    TrajectoryResult result;
    TrajectoryWriter writer(out);
    SpeedStepper stepper(request, BaseStep(request.kmPerHour), random);

    int stops = request.stopCount;
    if (stops < 0 || stops > 3) {
        result.stopCountError = true;
        stops = 0;
    }
    buildForward(request, stops, stepper, writer);

    if (request.specialType == 6) {
        result.turnIndex = applyReturnWarp2(out, writer, stepper.lastStep());
    } else if (request.specialType == 8) {
        result.turnIndex = applyBoomerang(out, writer, stepper.lastStep());
    }
    result.lastIndex = writer.lastIndex();
    result.truncated = writer.truncated();
    if (request.rule == SpeedRule::Random)
        result.randomSteps = stepper.randomSteps();
    return result;
}

}  // namespace zephron::core
