// The pitch being thrown and the game modes.
#pragma once

#include <cstdint>

namespace zephron::core {

enum GameMode : std::int16_t {
    ModeIndividual = 1,
    ModeSeries = 2,
    ModeTraining = 3,
    ModeReplay = 4,
    ModeOriginalPitcher = 5,
    ModeOneBallReplay = 6,
};

struct PitchRecord {
    std::int16_t speedType = 0;    // 0-7 normal, 10-17 serious
    std::int16_t stopCount = 0;    // 0-3
    std::int16_t specialType = 0;  // 0-9

    bool operator==(const PitchRecord&) const = default;
};

// Speed patterns of the trajectory builder.
enum class SpeedRule { Constant, Slowing, Rising, Random, Drop, Surge };

// Which of the three ball sounds a pitch plays.
enum BallSound : std::int16_t { BallSoundNormal = 0, BallSoundUp = 1, BallSoundDown = 2 };

// Positions along the flight line, in twips of the play field.
namespace field {
constexpr float kRelease = 1700;
constexpr float kStopPoints[3] = {4600, 5200, 5650};
constexpr float kHitZoneStart = 7906;
constexpr float kHitZoneEnd = 8920;
constexpr float kHomeRunStart = 8375;
constexpr float kHomeRunEnd = 8455;
constexpr float kBoomerangTurn = 8455;
constexpr float kEnd = 9400;
}  // namespace field

}  // namespace zephron::core
