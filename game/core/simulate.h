// Recomputing recorded balls, the restart rule and the level unlock table.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/pitch_record.h"
#include "core/trajectory.h"

namespace zephron::core {

// Builds the flight of `pitch` with the speed and rule of its speed type. Returns nullopt
// for a speed type the table does not know ("球種エラー"); `out` is then left as it was.
std::optional<TrajectoryResult> BuildPitchTrajectory(const PitchRecord& pitch,
                                                     const std::optional<RandomSteps>& recordedSteps,
                                                     RandomSource& random, Trajectory& out);

struct SimulatedBall {
    int points = 0;
    int timingCode = 0;
    bool unknownSpeedType = false;  // the ball cannot be thrown; it scores nothing
};

// The points of a recorded ball, without showing or sounding anything. `swingMark` < 0
// means no swing.
SimulatedBall SimulateBall(int speedType, int stopCount, int specialType, int swingMark,
                           const RandomSteps& steps, bool chanceBall);

// Restart thresholds of one level: index i (1-10) is the minimum score after i balls thrown.
using RestartThresholds = std::array<int, 11>;

// False once the target of some later checkpoint can no longer be reached.
bool CanStillReachTarget(int ballsLeft, int score, const RestartThresholds& thresholds);

struct UnlockRule {
    int level;        // the level made playable
    int playedLevel;  // the level the game was played at
    int minScore;
    std::vector<int> alsoRequired;  // levels that must already be playable
    int settingsRecord;             // record set to "1" in the settings file
    const char* message;
};

const std::vector<UnlockRule>& UnlockTable();
constexpr const char* kUnlockTitle = "おめでとうございます！";

// Applies the unlock table in order to `playable` (index 1-10) and returns the rules that fired.
std::vector<const UnlockRule*> ApplyUnlocks(int playedLevel, int score, std::array<bool, 11>& playable);

}  // namespace zephron::core
