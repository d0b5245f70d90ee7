// A game engine on a virtual clock, with recording sound and message boxes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/game_engine.h"
#include "core/pitch_tables.h"
#include "core/virtual_clock.h"
#include "support/engine_access.h"

namespace zephron::testing {

class RecordingSound final : public core::SoundPlayer {
  public:
    void playBall(int ballSound, int frequencyHz) override { balls.push_back({ballSound, frequencyHz}); }
    void playEffect(core::SoundEffect effect) override { effects.push_back(effect); }
    std::vector<std::pair<int, int>> balls;
    std::vector<core::SoundEffect> effects;
};

// What the program plugs into the engine, counted: the settings it keeps, the stamp, and the
// events of a game as the rankings and the personal records hear them.
class TestHooks : public core::SettingsKeeper, public core::StampSource, public core::GameListener {
  public:
    std::optional<core::RestartThresholds> restartRule(int) override { return restart; }
    void levelUnlocked(const core::UnlockRule& rule) override {
        unlockedRecords.push_back(rule.settingsRecord);
    }
    std::int32_t today() override { return 46369; }
    double userStamp(int score, std::int32_t date) override { return score * 1000.0 + date; }
    void gameFinished(const core::GameFinished& game) override {
        ++rankings;
        if (game.recording && (game.mode == core::ModeIndividual || game.mode == core::ModeSeries))
            ++personalRecords;
    }
    void gameStarted(const core::GameStarted& game) override {
        if (game.recording)
            ++gameStarts;
    }

    std::optional<core::RestartThresholds> restart;
    std::vector<int> unlockedRecords;
    int rankings = 0;
    int personalRecords = 0;
    int gameStarts = 0;
};

// Hands out the numbers of whichever source a test points it at.
class SwitchableRandom final : public core::RandomSource {
  public:
    explicit SwitchableRandom(core::RandomSource* initial) : source(initial) {}
    double next() override { return source->next(); }
    void reseedFromClock() override { source->reseedFromClock(); }
    core::RandomSource* source;
};

// Always 0: every level-1 ball is a plain 60 km/h ball (ただの棒球).
class ZeroRandom final : public core::RandomSource {
  public:
    double next() override { return 0.0; }
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.LoadWindow();
        engine.SelectLevel(1);
    }
    core::GameState& state() { return core::EngineTestAccess::state(engine); }
    const core::ViewState& view() { return engine.view(); }

    void tap() {
        engine.keyDown(core::Key::Space);
        engine.keyUp(core::Key::Space);
    }
    // Runs until the next tick has been handled.
    void tick() {
        const auto before = clock.ticksRun();
        ASSERT_TRUE(clock.runUntil([&] { return clock.ticksRun() > before; }, 5000));
    }
    // Ready, pitch, and the windup, up to the release of the ball.
    void pitch() {
        tap();
        tap();
        ASSERT_TRUE(clock.runUntil([&] { return state().tickPhase == core::TickPhase::Flying; }, 5000));
    }
    // Runs until the ball is settled and the count-up is over.
    void settle() {
        ASSERT_TRUE(clock.runUntil(
            [&] {
                return state().tickPhase == core::TickPhase::Idle &&
                       state().ballInPlay != core::BallInPlay::Pitching && state().windingUp == 0;
            },
            60000));
    }
    // Enters training with a chosen pitch, so a test decides exactly what is thrown.
    void train(int speed, int stops, int special, bool chance = false) {
        engine.EnterTraining();
        state().gameMode = core::ModeTraining;
        state().level = 0;
        state().chanceBall = chance ? 1 : 0;
        engine.setTrainingPitch({static_cast<std::int16_t>(speed), static_cast<std::int16_t>(stops),
                                 static_cast<std::int16_t>(special)});
    }
    int visibleBalls() const {
        int n = 0;
        for (bool b : engine.view().ball)
            n += b;
        return n;
    }
    // The indexes of the shapes shown now.
    std::vector<int> shownBalls() const {
        std::vector<int> shown;
        for (int i = 0; i < core::kBallShapes; ++i) {
            if (engine.view().ball[i])
                shown.push_back(i);
        }
        return shown;
    }

    core::VirtualClock clock;
    RecordingSound sound;
    core::RecordingPrompter prompter;
    core::SeededRandom seeded{42};
    ZeroRandom zero;
    SwitchableRandom random{&seeded};
    TestHooks hooks;
    core::GameEngine engine{{clock, clock, sound, prompter, random}};

  private:
    struct PlugIn {
        PlugIn(core::GameEngine& e, TestHooks& h) {
            e.setSettingsKeeper(&h);
            e.setStampSource(&h);
            e.addListener(h);
        }
    } plugIn_{engine, hooks};
};

}  // namespace zephron::testing
