// Speed of the two core paths that run in bulk: building a pitch's flight (every ball, and ten
// times per replay check) and checking a whole replay record (file open, ranking view, zpcheck).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/pitch_draw.h"
#include "core/pitch_tables.h"
#include "core/replay_record.h"
#include "core/simulate.h"

using namespace zephron::core;

namespace zephron {
namespace {

// Every random draw at its lowest value: a random-speed ball then takes its slowest steps.
class LowestRandom final : public RandomSource {
  public:
    double next() override { return 0.0; }
};

std::vector<PitchRecord> allPitchKinds() {
    std::vector<PitchRecord> kinds;
    for (int speed : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}) {
        for (int stops = 0; stops <= 3; ++stops) {
            for (int special = 0; special <= 9; ++special) {
                kinds.push_back({static_cast<std::int16_t>(speed), static_cast<std::int16_t>(stops),
                                 static_cast<std::int16_t>(special)});
            }
        }
    }
    return kinds;
}

// The kind whose flight uses the most entries, random-speed balls taking their slowest draw.
PitchRecord longestPitchKind(int& lastIndex) {
    PitchRecord longest;
    lastIndex = -1;
    Trajectory t;
    LowestRandom lowest;
    for (const PitchRecord& kind : allPitchKinds()) {
        const auto result = BuildPitchTrajectory(kind, std::nullopt, lowest, t);
        if (result && result->lastIndex > lastIndex) {
            lastIndex = result->lastIndex;
            longest = kind;
        }
    }
    return longest;
}

// The first index at which the flight is at or past `target`, or -1 (no swing).
std::int16_t firstIndexAtOrPast(const Trajectory& t, float target) {
    for (int i = 0; i < kTrajectorySize; ++i) {
        if (t[i] >= target) {
            return static_cast<std::int16_t>(i);
        }
    }
    return -1;
}

// A level 9 game as the game records it: drawn pitches, their random steps, swings that mix
// home runs, hits, misses and a ball left alone, and the final score of those ten balls.
ReplayRecord realisticRecord() {
    constexpr float kSwingTargets[] = {8400, 8000, 8700, 7000, 8300, 8500, 8900, 8420, 9000, 8410};
    SeededRandom random(20240611);
    ReplayRecord record;
    record.clearBalls();
    record.levelCode = LevelCodeFor(9);
    record.playerName = "BENCH     ";
    for (int ball = 1; ball <= 10; ++ball) {
        LevelDrawContext ctx{9, ball == 10, DecideSerious(random, 0) == 1};
        PitchRecord pitch;
        DrawLevelPitch(random, ctx, pitch);
        Trajectory t;
        const auto built = BuildPitchTrajectory(pitch, std::nullopt, random, t);
        record.speedCode[ball] = SpeedTypeToCode(pitch.speedType).value_or('0');
        record.stopCode[ball] = static_cast<char>('0' + pitch.stopCount);
        record.specialCode[ball] = static_cast<char>('0' + pitch.specialType);
        for (int k = 0; k < 4; ++k) {
            record.randomStep[k][ball] = built->randomSteps[k];
        }
        record.swingMark[ball] = ball == 4 ? -1 : firstIndexAtOrPast(t, kSwingTargets[ball - 1]);
    }
    int total = 0;
    const auto balls = RecomputeBalls(record);
    for (int ball = 1; ball <= 10; ++ball) {
        total += balls[ball].points;
    }
    record.finalScore = static_cast<std::int16_t>(total);
    return record;
}

// One iteration builds one flight; successive iterations walk through all 640 pitch kinds.
void BM_BuildTrajectoryEveryKind(benchmark::State& state) {
    const auto kinds = allPitchKinds();
    SeededRandom random(7);
    Trajectory t;
    std::size_t next = 0;
    for (auto _ : state) {
        auto result = BuildPitchTrajectory(kinds[next], std::nullopt, random, t);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
        next = next + 1 == kinds.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildTrajectoryEveryKind);

void BM_BuildLongestTrajectory(benchmark::State& state) {
    int lastIndex = 0;
    const PitchRecord kind = longestPitchKind(lastIndex);
    LowestRandom lowest;
    Trajectory t;
    for (auto _ : state) {
        auto result = BuildPitchTrajectory(kind, std::nullopt, lowest, t);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("speed " + std::to_string(kind.speedType) + " stops " + std::to_string(kind.stopCount) +
                   " special " + std::to_string(kind.specialType) + ", lastIndex " +
                   std::to_string(lastIndex));
}
BENCHMARK(BM_BuildLongestTrajectory);

void BM_ValidateReplay(benchmark::State& state) {
    const ReplayRecord record = realisticRecord();
    if (!ValidateReplay(record)) {
        state.SkipWithError("the benchmark record does not pass the check");
        return;
    }
    for (auto _ : state) {
        bool ok = ValidateReplay(record);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("final score " + std::to_string(record.finalScore));
}
BENCHMARK(BM_ValidateReplay);

}  // namespace
}  // namespace zephron

BENCHMARK_MAIN();
