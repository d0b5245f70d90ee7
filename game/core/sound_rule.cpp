/*
 * Picks a random-speed pitch's sound from its first three steps. Steps close together give the
 * normal sound, and a third step far above or below the first gives the up or down sound. Anything
 * else falls to a random pick after reseeding from the clock. `serious` doubles every threshold.
 */
#include "core/sound_rule.h"

namespace zephron::core {

BallSoundChoice SoundRuleForRandomSpeed(float r1, float r2, float r3, bool serious, RandomSource& random) {
    const float lo = serious ? 140 : 70;
    const float hi = serious ? 220 : 110;
    const float w = serious ? 40 : 20;
    const float u = serious ? 100 : 50;
    const int upFrequency = serious ? 26063 : 15000;
    const int downFrequency = serious ? 30000 : 15000;

    const bool firstInRange = lo < r1 && r1 < hi;
    if (firstInRange && r1 - w < r2 && r2 < r1 + w && r1 - w < r3 && r3 < r1 + w) {
        return {BallSoundNormal, serious ? 33075 : 22050};
    }
    // Not serious, with r1 100 and r3 160: r3 is outside 80-120 and 160 > 150, so the sound goes
    // up.
    if (firstInRange && r3 > r1 + u)
        return {BallSoundUp, upFrequency};
    if (firstInRange && r3 < r1 - u)
        return {BallSoundDown, downFrequency};

    random.reseedFromClock();
    const int pick = RandomInt(random, 3);
    if (pick == BallSoundUp)
        return {BallSoundUp, upFrequency};
    if (pick == BallSoundDown)
        return {BallSoundDown, downFrequency};
    int frequency = 63026;
    if (r1 < 90) {
        frequency = 11025;
    } else if (r1 < 130) {
        frequency = 22050;
    } else if (r1 < 160) {
        frequency = 33075;
    } else if (r1 < 290) {
        frequency = 49613;
    }
    return {BallSoundNormal, frequency};
}

}  // namespace zephron::core
