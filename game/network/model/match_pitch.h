// The pitch of one match ball: what the pitching side chose (or left to the draw), what it costs
// in pitching points, and the ball both programs fly from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/pitch_record.h"
#include "core/trajectory.h"

namespace zephron::network {

// The level whose table draws the free choice "おまかせ".
constexpr int kFreeChoiceLevel = 5;
constexpr int kMatchBalls = 10;
// The highest swing tick a report may name: the last entry of a flight.
constexpr int kLastSwingTick = core::kTrajectorySize - 1;

// The pitching points one choice costs: the pitcher editor's power points for 1 % of the chosen
// speed, stop and special rows, added up.
int SpeedCost(int speedType);      // speed types 0-7
int StopCost(int stopCount);       // 0-3
int SpecialCost(int specialType);  // 0-9
// -1 for a pitch that cannot be chosen (a field out of range).
int PitchCost(const core::PitchRecord& pitch);

struct PitchChoice {
    bool free = false;        // "おまかせ": drawn from `seed`, costs nothing
    core::PitchRecord pitch;  // the chosen pitch; for a free choice the drawn one
    std::uint32_t seed = 0;   // the draw of a free choice and the steps of a random speed
    int cost = 0;
};

// A free choice drawn from `seed` at kFreeChoiceLevel.
PitchChoice FreeChoice(std::uint32_t seed, bool chanceBall);
// A chosen pitch; nullopt when a field is out of range.
std::optional<PitchChoice> ChosenPitch(const core::PitchRecord& pitch, std::uint32_t seed);

// Why a received choice is not acceptable (Japanese, for the board), or nullopt when it is: the
// fields in range, the cost the table's, a free choice the draw of its seed, and affordable.
std::optional<std::string> CheckChoice(const PitchChoice& choice, bool chanceBall, int remainingPoints);

// The random steps of the ball (used by the random speed only).
core::RandomSteps BallSteps(const PitchChoice& choice);

// The points of the ball with a swing at `swingTick` (-1: no swing), by the shared simulation.
int BallPoints(const PitchChoice& choice, int swingTick, bool chanceBall);

}  // namespace zephron::network
