/*
 * Prices a pitch from the pitcher editor's speed, stop and special tables, builds a choice either
 * as a chosen pitch or as a pitch drawn from a seed at the free-choice level, and replays a
 * choice's ball with the shared simulation. A PitchChoice carries everything needed to repeat it.
 * CheckChoice redraws a free choice from its seed or reprices a chosen one. BallSteps derives its
 * random stream from that same seed, so both programs feed BallPoints the same inputs.
 */
#include "network/model/match_pitch.h"

#include "core/pitch_draw.h"
#include "core/random_source.h"
#include "core/simulate.h"
#include "pitchers/model/pitch_editor.h"

namespace zephron::network {
namespace {

// The index is checked against the table's row count before indexing, so an out-of-range type,
// count or special gives -1 instead of a read past the table.
int rowCost(pitchers::PitchTable table, int index) {
    if (index < 0 || index >= pitchers::TableRowCount(table))
        return -1;
    return pitchers::TableRows(table)[index].cost;
}

}  // namespace

int SpeedCost(int speedType) {
    return rowCost(pitchers::PitchTable::Speed, speedType);
}

int StopCost(int stopCount) {
    return rowCost(pitchers::PitchTable::Stop, stopCount);
}

int SpecialCost(int specialType) {
    return rowCost(pitchers::PitchTable::Special, specialType);
}

int PitchCost(const core::PitchRecord& pitch) {
    const int speed = SpeedCost(pitch.speedType);
    const int stop = StopCost(pitch.stopCount);
    const int special = SpecialCost(pitch.specialType);
    // One bad field makes the whole pitch unchoosable: if the rows cost 3, 2 and 5 the pitch costs
    // 10, but a special outside 0-9 gives -1 whatever the other two cost.
    if (speed < 0 || stop < 0 || special < 0)
        return -1;
    return speed + stop + special;
}

PitchChoice FreeChoice(std::uint32_t seed, bool chanceBall) {
    PitchChoice choice;
    choice.free = true;
    choice.seed = seed;
    // The draw depends only on the seed and the chance flag, which lets CheckChoice repeat it on
    // the receiving side.
    core::SeededRandom random(seed);
    core::LevelDrawContext context;
    context.level = kFreeChoiceLevel;
    context.chanceBall = chanceBall;
    core::DrawLevelPitch(random, context, choice.pitch);
    return choice;
}

std::optional<PitchChoice> ChosenPitch(const core::PitchRecord& pitch, std::uint32_t seed) {
    const int cost = PitchCost(pitch);
    if (cost < 0)
        return std::nullopt;
    return PitchChoice{false, pitch, seed, cost};
}

std::optional<std::string> CheckChoice(const PitchChoice& choice, bool chanceBall, int remainingPoints) {
    if (choice.free) {
        // A free choice passes only if redrawing its seed with the same chance flag gives the same
        // pitch and it claims cost 0; remaining points are not consulted.
        const PitchChoice drawn = FreeChoice(choice.seed, chanceBall);
        if (drawn.pitch != choice.pitch || choice.cost != 0)
            return "おまかせの球が正しくありません";
        return std::nullopt;
    }
    // The cost is recomputed from the tables instead of taken from the sender, then compared with
    // the sender's claim and with what the pitcher has left.
    const int cost = PitchCost(choice.pitch);
    if (cost < 0)
        return "選べない球が投げられました";
    if (cost != choice.cost)
        return "球のポイントが正しくありません";
    if (cost > remainingPoints)
        return "残りポイントを超えて球が選ばれました";
    return std::nullopt;
}

core::RandomSteps BallSteps(const PitchChoice& choice) {
    // A stream of its own, apart from the free choice's draw, so one seed gives both.
    core::SeededRandom random(std::uint64_t{choice.seed} ^ 0x9E3779B97F4A7C15ULL);
    core::Trajectory trajectory;
    const auto built = core::BuildPitchTrajectory(choice.pitch, std::nullopt, random, trajectory);
    // Steps of -1 stand in when the trajectory cannot be built.
    return built ? built->randomSteps : core::RandomSteps{-1, -1, -1, -1};
}

int BallPoints(const PitchChoice& choice, int swingTick, bool chanceBall) {
    return core::SimulateBall(choice.pitch.speedType, choice.pitch.stopCount, choice.pitch.specialType,
                              swingTick, BallSteps(choice), chanceBall)
        .points;
}

}  // namespace zephron::network
