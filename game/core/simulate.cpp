/*
 * Recomputes recorded balls without drawing random numbers, checks whether a level's restart
 * thresholds can still be met, and applies the fixed level-unlock table. SimulateBall builds a
 * PitchRecord and passes it, with the recorded steps and a source that always returns zero,
 * through BuildPitchTrajectory. It then reads the ball's position at the swing mark and judges it.
 * ApplyUnlocks walks UnlockTable in order; since no two rules share a playedLevel, one call fires
 * at most one rule.
 */
#include "core/simulate.h"

#include "core/judgment.h"
#include "core/pitch_tables.h"

namespace zephron::core {
namespace {

// Recorded balls never draw: every random step comes from the record.
class NoRandom final : public RandomSource {
  public:
    double next() override { return 0.0; }
};

}  // namespace

std::optional<TrajectoryResult> BuildPitchTrajectory(const PitchRecord& pitch,
                                                     const std::optional<RandomSteps>& recordedSteps,
                                                     RandomSource& random, Trajectory& out) {
    const SpeedInfo* info = speedInfo(pitch.speedType);
    if (info == nullptr)
        return std::nullopt;
    TrajectoryRequest request;
    request.kmPerHour = info->kmPerHour;
    request.rule = info->rule;
    request.stopCount = pitch.stopCount;
    request.specialType = pitch.specialType;
    request.recordedSteps = recordedSteps;
    return BuildTrajectory(request, random, out);
}

SimulatedBall SimulateBall(int speedType, int stopCount, int specialType, int swingMark,
                           const RandomSteps& steps, bool chanceBall) {
    SimulatedBall ball;
    Trajectory trajectory;
    NoRandom noRandom;
    const PitchRecord pitch{static_cast<std::int16_t>(speedType), static_cast<std::int16_t>(stopCount),
                            static_cast<std::int16_t>(specialType)};
    if (!BuildPitchTrajectory(pitch, steps, noRandom, trajectory)) {
        ball.unknownSpeedType = true;
        return ball;
    }
    float x = kNoSwingPosition;
    // A mark past the trajectory's end is judged at kUnusedPosition instead of reading out of
    // range, while a negative mark keeps kNoSwingPosition.
    if (swingMark >= 0)
        x = swingMark < kTrajectorySize ? trajectory[swingMark] : kUnusedPosition;
    const SwingJudgment j = JudgeSwingAt(x, chanceBall, specialType);
    ball.points = j.points;
    ball.timingCode = j.timingCode;
    return ball;
}

bool CanStillReachTarget(int ballsLeft, int score, const RestartThresholds& thresholds) {
    // Each remaining ball can add at most 100 points. With ballsLeft 7, thrown is 3 and
    // checkpoints 3-10 are checked: checkpoint 5 allows score + 200, and checkpoint 10 allows
    // score + 700 + 100 = score + 800.
    const int thrown = 10 - ballsLeft;
    for (int i = thrown; i <= 10; ++i) {
        if (i < 1)
            continue;  // no threshold exists before the first ball
        int reachable = score + (i - thrown) * 100;
        if (i == 10)
            reachable += 100;  // the chance ball counts double
        if (thresholds[i] > reachable)
            return false;
    }
    return true;
}

const std::vector<UnlockRule>& UnlockTable() {
    static const std::vector<UnlockRule> table = {
        {6, 1, 900, {}, 5, "レベル６が使用できるようになりました"},
        {7, 2, 850, {}, 7, "レベル７が使用できるようになりました"},
        {8, 3, 800, {}, 10, "レベル８が使用できるようになりました"},
        {9, 8, 600, {6, 7, 8}, 29, "レベル９が使用できるようになりました"},
        {10, 9, 500, {9}, 32, "レベル10が使用できるようになりました"},
    };
    return table;
}

std::vector<const UnlockRule*> ApplyUnlocks(int playedLevel, int score, std::array<bool, 11>& playable) {
    std::vector<const UnlockRule*> fired;
    for (const UnlockRule& rule : UnlockTable()) {
        // A level that is already playable is skipped, so its rule fires and its message shows
        // only once. Prerequisites are read from `playable` as it stands at this point.
        if (playable[rule.level] || playedLevel != rule.playedLevel || score < rule.minScore)
            continue;
        bool prerequisites = true;
        for (int level : rule.alsoRequired)
            prerequisites = prerequisites && playable[level];
        if (!prerequisites)
            continue;
        playable[rule.level] = true;
        fired.push_back(&rule);
    }
    return fired;
}

}  // namespace zephron::core
