/*
 * Turns the ball's position x at the judging frame into points and a timing code by scanning
 * ascending band tables and taking the first row whose bound lies above x. JudgeSwingAt adds the
 * chance-ball rules: the band's points are doubled, and a zero-point band becomes a penalty.
 * HitSoundForTiming and ClassifyPoints then turn the code and the points into a sound and a class.
 * The scans rely on the bounds staying in ascending order, since a row after a larger bound could
 * never be reached.
 */
#include "core/judgment.h"

#include <iterator>

namespace zephron::core {
namespace {

// A row scores positions below `below` and at or above the previous row's bound.
struct Band {
    float below;
    int points;
    int code;
};

// Each band applies to positions below its bound and not below the previous bound.
constexpr Band kBands[] = {
    {7906, 0, -1}, {7929, 15, 0},  {7953, 19, 0}, {7977, 22, 0}, {8001, 26, 0}, {8025, 29, 0}, {8049, 33, 0},
    {8073, 36, 0}, {8097, 40, 1},  {8121, 44, 1}, {8145, 47, 1}, {8169, 51, 1}, {8193, 54, 1}, {8217, 58, 1},
    {8241, 61, 1}, {8265, 65, 1},  {8289, 68, 1}, {8313, 72, 2}, {8337, 75, 2}, {8351, 79, 2}, {8363, 82, 2},
    {8375, 85, 2}, {8455, 100, 3}, {8474, 85, 4}, {8483, 82, 4}, {8506, 79, 4}, {8529, 75, 4}, {8552, 72, 4},
    {8575, 68, 5}, {8598, 65, 5},  {8621, 61, 5}, {8644, 58, 5}, {8667, 54, 5}, {8690, 51, 5}, {8712, 47, 5},
    {8736, 44, 5}, {8759, 40, 5},  {8782, 36, 6}, {8805, 33, 6}, {8828, 29, 6}, {8851, 26, 6}, {8874, 22, 6},
    {8897, 19, 6}, {8920, 15, 6},
};
// Returned for x at or above 8920 (field::kHitZoneEnd): no points, code 7 (timing::kTooLate).
constexpr Band kBeyondZone = {0, 0, 7};

struct Penalty {
    float below;
    int points;
};

// Ascending bounds: the penalty eases from -100 to -30 up to 8970, then grows again to -46. For
// example, x = 2500 stops at 2635, giving -93.
constexpr Penalty kPenalties[] = {
    {2015, -100}, {2325, -97}, {2635, -93}, {2945, -90}, {3255, -86}, {3565, -83}, {3875, -79}, {4185, -76},
    {4495, -72},  {4805, -69}, {5115, -65}, {5425, -62}, {5735, -58}, {6045, -55}, {6355, -51}, {6665, -48},
    {6975, -44},  {7285, -41}, {7595, -37}, {7751, -34}, {8970, -30}, {9020, -32}, {9070, -34}, {9120, -36},
    {9170, -38},  {9220, -40}, {9270, -42}, {9320, -44}, {9370, -46},
};
constexpr int kPenaltyBeyond = -50;

// Anything below 7906 (field::kHitZoneStart), kNoSwingPosition included, meets the first row: 0
// points, code -1 (timing::kTooEarly).
const Band& bandFor(float x) {
    for (const Band& band : kBands) {
        if (x < band.below)
            return band;
    }
    return kBeyondZone;
}

}  // namespace

int ChanceBallPenalty(float x) {
    for (const Penalty& p : kPenalties) {
        if (x < p.below)
            return p.points;
    }
    return kPenaltyBeyond;
}

int ChanceBallLeftAlonePenalty(int specialType) {
    return (specialType == 6 || specialType == 8) ? -100 : -50;
}

SwingJudgment JudgeSwingAt(float x, bool chanceBall, int specialType) {
    const Band& band = bandFor(x);
    const int c = band.points;
    SwingJudgment j;
    j.timingCode = band.code;
    // Only band values from 15 to 100 count; every row here holds 0 or a value in that range.
    j.points = (c >= 15 && c <= 100) ? c : 0;
    if (chanceBall)
        j.points = 2 * c;
    // With a zero-point band on the chance ball, -1 means the ball was left alone and the special
    // type decides the penalty. Any other x is looked up by position: x = 9000 is beyond the zone
    // and gives -32, and x = 7000 is too early and gives -41.
    if (chanceBall && c == 0) {
        j.points = (x == kNoSwingPosition) ? ChanceBallLeftAlonePenalty(specialType) : ChanceBallPenalty(x);
    }
    return j;
}

// The codes pair up around 3. Codes -1, 7 and 10, and reversed codes (+100), give no sound.
HitSound HitSoundForTiming(int timingCode) {
    switch (timingCode) {
        case 0:
        case 6:
            return HitSound::Hebo;
        case 1:
        case 5:
            return HitSound::Hit;
        case 2:
        case 4:
            return HitSound::Kyoda;
        case 3:
            return HitSound::Homerun;
        default:
            return HitSound::None;
    }
}

PointClass ClassifyPoints(int points, bool tenthBall) {
    // A doubled chance ball of 158 counts as 79, so StrongHit. A penalty of -93 becomes -46 and
    // stays a Miss.
    const int c = tenthBall ? points / 2 : points;  // C++ division truncates toward zero
    if (c <= 0)
        return PointClass::Miss;
    if (c <= 39)
        return PointClass::WeakHit;
    if (c <= 69)
        return PointClass::Hit;
    if (c <= 99)
        return PointClass::StrongHit;
    return PointClass::HomeRun;
}

}  // namespace zephron::core
