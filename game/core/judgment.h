// Turning the ball's position at the judging frame into points and a timing class.
#pragma once

namespace zephron::core {

// Timing codes of a swing; reversed balls add kReversedOffset.
namespace timing {
constexpr int kTooEarly = -1;
constexpr int kHomeRun = 3;
constexpr int kTooLate = 7;
constexpr int kNotSwung = 10;
constexpr int kReversedOffset = 100;
}  // namespace timing

// Position passed when a ball is judged without a swing.
constexpr float kNoSwingPosition = -1.0f;

struct SwingJudgment {
    int points = 0;      // the ball's points (doubled or a penalty on the chance ball)
    int timingCode = 0;  // -1 … 7
};

// The points and timing code of a swing judged at x.
SwingJudgment JudgeSwingAt(float x, bool chanceBall, int specialType);

// Penalty of a chance ball missed at x (never applied inside the hitting zone).
int ChanceBallPenalty(float x);
// Penalty of a chance ball left alone.
int ChanceBallLeftAlonePenalty(int specialType);

enum class HitSound { None, Hebo, Hit, Kyoda, Homerun };
HitSound HitSoundForTiming(int timingCode);

enum class PointClass { Miss, WeakHit, Hit, StrongHit, HomeRun };
// Class of a ball's points; a positive tenth-ball value is halved (toward zero) first.
PointClass ClassifyPoints(int points, bool tenthBall);

}  // namespace zephron::core
