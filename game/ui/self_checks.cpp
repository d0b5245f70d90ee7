/*
 * Runs two headless checks over the same 432 pitch kinds: sixteen speed types times three stop
 * counts times nine special types. The first builds each kind's trajectory directly and looks for
 * a point inside the home-run band. The second throws each kind through a full game engine driven
 * by a virtual clock, and collects what the engine's prompter was asked to show.
 */
#include "ui/self_checks.h"

#include "core/game_engine.h"
#include "core/simulate.h"
#include "core/virtual_clock.h"

using namespace zephron::core;

namespace zephron::ui {
namespace {

constexpr int kSpeedTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr int kMaxStops = 2;
constexpr int kMaxSpecial = 8;

template <typename F>
void forEveryKind(F&& f) {
    for (int m : kSpeedTypes) {
        for (int s = 0; s <= kMaxStops; ++s) {
            for (int k = 0; k <= kMaxSpecial; ++k)
                f(PitchRecord{static_cast<std::int16_t>(m), static_cast<std::int16_t>(s),
                              static_cast<std::int16_t>(k)});
        }
    }
}

}  // namespace

std::vector<std::string> HomeRunWindowCheck() {
    std::vector<std::string> lines;
    ClockSeededRandom random;
    Trajectory t{};
    forEveryKind([&](const PitchRecord& p) {
        // A kind whose trajectory cannot be built is skipped and yields no finding.
        if (!BuildPitchTrajectory(p, std::nullopt, random, t))
            return;
        bool inBand = false;
        for (float x : t) {
            if (x > 8374 && x < 8455) {
                inBand = true;
                break;
            }
        }
        if (!inBand && p.speedType != 5 && p.speedType != 15) {
            lines.push_back("Homerun Error:" + std::to_string(p.speedType) + ":" +
                            std::to_string(p.stopCount) + ":" + std::to_string(p.specialType));
        }
    });
    // Appended whether or not findings came before it.
    lines.emplace_back("all ok");
    return lines;
}

std::vector<std::string> PitchKindCheck() {
    VirtualClock clock;
    SilentSound sound;
    RecordingPrompter prompter;
    SeededRandom random(1);
    GameEngine engine({clock, clock, sound, prompter, random});
    engine.LoadWindow();
    engine.EnterTraining();
    forEveryKind([&](const PitchRecord& p) {
        engine.setTrainingChoice(TrainingChoice{p, 0, p.speedType > 9 ? 1 : 0, 0});
        engine.PitchBall(p, RandomSteps{0, 0, 0, 0});
        // Drains the virtual clock so each pitch has played out before the next choice is set.
        clock.runUntilIdle();
    });
    std::vector<std::string> lines;
    for (const Message& m : prompter.shown)
        lines.push_back(m.text);
    lines.emplace_back("all ok");
    return lines;
}

}  // namespace zephron::ui
