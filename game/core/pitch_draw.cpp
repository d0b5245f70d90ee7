/*
 * Draws the three fields of a pitch: speed type, stop count and special type. On the level path,
 * each field is its own RandomInt draw, remapped through ranges, so an outcome's weight is the
 * number of raw values that map to it. The original pitcher path instead walks cumulative
 * percentage tables. DecideSerious is called first, and its result reaches DrawLevelPitch through
 * LevelDrawContext. On levels 9 and 10 a serious ball moves the speed to the serious range by
 * adding 10.
 */
#include "core/pitch_draw.h"

#include <initializer_list>

namespace zephron::core {
namespace {

// A fresh RandomInt(n) whose drawn values in each {from, to, value} range become `value`;
// values outside every range are kept.
int drawMapped(RandomSource& random, int n, std::initializer_list<std::array<int, 3>> map) {
    // Each field reseeds before drawing, so every draw of a pitch starts from the clock.
    random.reseedFromClock();
    const int v = RandomInt(random, n);
    // The first range that holds v wins; no ranges overlap in the maps here.
    for (const auto& [from, to, value] : map) {
        if (v >= from && v <= to)
            return value;
    }
    return v;
}

// Raw 1 or 2 give one stop, 3 to 6 give two, and any other raw value is kept as the count.
int drawS7(RandomSource& r) {
    return drawMapped(r, 7, {{1, 2, 1}, {3, 6, 2}});
}
// Raw 6 gives 2, 7 gives 3, 8 to 10 give 4 and 11 to 13 give 5. Lower raw values are used as the
// special type as they are.
int drawM14(RandomSource& r) {
    return drawMapped(r, 14, {{6, 6, 2}, {7, 7, 3}, {8, 10, 4}, {11, 13, 5}});
}

// Raw 2 gives speed 3, raw 3 gives 4, and any other raw value is kept.
int drawLevel1Speed(RandomSource& r) {
    return drawMapped(r, 4, {{2, 2, 3}, {3, 3, 4}});
}
// Raw 6 gives speed 5 and 7 to 9 give 2, which weights speed 2 three times as much as raw value 2
// alone.
int drawLevel4Speed(RandomSource& r) {
    return drawMapped(r, 10, {{6, 6, 5}, {7, 9, 2}});
}
int drawLevel2Special(RandomSource& r) {
    return drawMapped(r, 6, {{4, 4, 2}, {5, 5, 3}});
}

// Each percentage adds to a running sum, and the first index whose sum reaches r wins. With a
// speed table starting {50, 30, 20}, r = 65 passes 50 and stops at 80, giving index 1. When the
// table's total stays below r, the field keeps `current`. Indexes stop at count-1, so serious
// speeds never come out of here.
int drawFromPercentages(RandomSource& random, const std::int16_t* percentages, int count, int current) {
    random.reseedFromClock();
    const int r = RandomInt(random, 100) + 1;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += percentages[i];
        if (sum >= r)
            return i;
    }
    return current;
}

}  // namespace

bool DrawLevelPitch(RandomSource& random, LevelDrawContext& ctx, PitchRecord& drawn) {
    int speed = drawn.speedType;
    int stop = drawn.stopCount;
    int special = drawn.specialType;
    switch (ctx.level) {
        case 1:
            speed = drawLevel1Speed(random);
            stop = 0;
            // An empty map returns the raw draw unchanged.
            special = drawMapped(random, 2, {});
            break;
        case 2:
            speed = drawLevel1Speed(random);
            stop = drawMapped(random, 3, {{2, 2, 1}});
            special = drawLevel2Special(random);
            break;
        case 3:
            speed = drawMapped(random, 6, {{2, 2, 3}, {3, 3, 4}, {4, 4, 5}});
            stop = drawS7(random);
            special = drawLevel2Special(random);
            break;
        case 4:
            speed = drawLevel4Speed(random);
            stop = drawS7(random);
            special = drawM14(random);
            break;
        case 5:
            speed = 2;
            stop = drawS7(random);
            special = drawM14(random);
            break;
        case 6:
            speed = 5;
            stop = drawS7(random);
            special = drawM14(random);
            break;
        case 7:
            speed = drawLevel4Speed(random);
            stop = drawS7(random);
            special = drawMapped(random, 22, {{6, 6, 2}, {7, 7, 3}, {8, 10, 4}, {11, 13, 5}, {14, 21, 6}});
            // The chance ball of level 7 discards the drawn special and throws type 6.
            if (ctx.chanceBall)
                special = 6;
            break;
        case 8:
            special = drawMapped(random, 24,
                                 {{8, 8, 0}, {9, 9, 3}, {10, 10, 4}, {11, 11, 5}, {12, 16, 6}, {17, 23, 7}});
            // Special type 7 uses its own speed map: raw 7 gives 0, 8 gives 3 and 9 gives 5.
            if (special == 7) {
                speed = drawMapped(random, 10, {{7, 7, 0}, {8, 8, 3}, {9, 9, 5}});
            } else {
                speed = drawMapped(random, 19, {{7, 9, 1}, {10, 12, 2}, {13, 15, 5}, {16, 18, 6}});
            }
            stop = drawS7(random);
            break;
        case 9:
            if (ctx.chanceBall) {
                special = drawMapped(random, 30,
                                     {{9, 9, 0},
                                      {10, 10, 3},
                                      {11, 11, 4},
                                      {12, 14, 5},
                                      {15, 18, 6},
                                      {19, 22, 7},
                                      {23, 29, 8}});
                // A level 9 chance ball is always serious, which adds 10 to its speed below.
                ctx.serious = true;
            } else {
                special = drawMapped(
                    random, 26,
                    {{8, 8, 0}, {9, 9, 3}, {10, 10, 4}, {11, 11, 5}, {12, 16, 6}, {17, 23, 7}, {24, 25, 8}});
            }
            speed = drawMapped(random, 20, {{7, 7, 1}, {8, 10, 2}, {11, 13, 4}, {14, 16, 5}, {17, 19, 6}});
            stop = drawS7(random);
            break;
        case 10:
            if (ctx.chanceBall) {
                drawMapped(random, 33, {});  // drawn and ignored, as the game always did
                special = 6;
                ctx.serious = true;
            } else {
                special = drawMapped(random, 29,
                                     {{10, 10, 0},
                                      {11, 11, 3},
                                      {12, 12, 4},
                                      {13, 14, 5},
                                      {15, 19, 6},
                                      {20, 24, 7},
                                      {25, 25, 8},
                                      {26, 28, 9}});
            }
            speed = drawMapped(random, 21, {{8, 9, 1}, {10, 12, 2}, {13, 14, 5}, {15, 17, 6}, {18, 20, 7}});
            stop = drawMapped(random, 11, {{4, 4, 1}, {5, 7, 2}, {8, 10, 3}});
            break;
        default:
            return false;
    }
    // For example, a serious level 9 ball whose speed maps to 2 becomes type 12, a row of the
    // serious speed table.
    if ((ctx.level == 9 || ctx.level == 10) && ctx.serious)
        speed += 10;
    drawn.speedType = static_cast<std::int16_t>(speed);
    drawn.stopCount = static_cast<std::int16_t>(stop);
    drawn.specialType = static_cast<std::int16_t>(special);
    return true;
}

void DrawPitcherPitch(RandomSource& random, const PitcherPercentages& tables, PitchRecord& drawn) {
    drawn.speedType =
        static_cast<std::int16_t>(drawFromPercentages(random, tables.speed.data(), 8, drawn.speedType));
    drawn.stopCount =
        static_cast<std::int16_t>(drawFromPercentages(random, tables.stop.data(), 4, drawn.stopCount));
    drawn.specialType =
        static_cast<std::int16_t>(drawFromPercentages(random, tables.special.data(), 10, drawn.specialType));
}

// The threshold is the previous ball's points when they are 15 or more, and 10 otherwise. After 40
// points, r must be 40 or less; after a miss or a penalty, r must be 10 or less.
int DecideSerious(RandomSource& random, int previousPoints) {
    random.reseedFromClock();
    const int r = RandomInt(random, 100) + 1;
    const int threshold = previousPoints >= 15 ? previousPoints : 10;
    return r <= threshold ? 1 : 0;
}

}  // namespace zephron::core
