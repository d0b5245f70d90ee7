// Drawing the pitch of a ball: from the level table, from an original pitcher's tables,
// and the serious (本気) decision of levels 9 and 10.
#pragma once

#include <array>
#include <cstdint>

#include "core/pitch_record.h"
#include "core/random_source.h"

namespace zephron::core {

struct LevelDrawContext {
    int level = 1;
    bool chanceBall = false;
    bool serious = false;  // decided before the draw; set by the draw on the chance ball of levels 9 and 10
};

// Draws a pitch for `ctx.level` into `drawn`. Returns false for a level outside 1-10,
// leaving `drawn` untouched (the caller shows "Level Error!").
bool DrawLevelPitch(RandomSource& random, LevelDrawContext& ctx, PitchRecord& drawn);

// The three percentage tables of an original pitcher.
struct PitcherPercentages {
    std::array<std::int16_t, 8> speed{};
    std::array<std::int16_t, 4> stop{};
    std::array<std::int16_t, 10> special{};
};

// Draws a pitch from an original pitcher's tables; a table that does not reach the drawn
// number leaves that field of `drawn` as it was. Serious types are never drawn.
void DrawPitcherPitch(RandomSource& random, const PitcherPercentages& tables, PitchRecord& drawn);

// 1 when the next ball of level 9 or 10 is serious, given the previous ball's points.
int DecideSerious(RandomSource& random, int previousPoints);

}  // namespace zephron::core
