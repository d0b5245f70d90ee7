// The ball sound of a random-speed pitch, chosen from its first three random steps.
#pragma once

#include "core/pitch_record.h"
#include "core/random_source.h"

namespace zephron::core {

struct BallSoundChoice {
    int intSndPitch = BallSoundNormal;  // 0 normal, 1 up, 2 down
    int frequency = 0;                  // Hz
};

BallSoundChoice SoundRuleForRandomSpeed(float r1, float r2, float r3, bool serious, RandomSource& random);

}  // namespace zephron::core
