// Handing the stored settings to the game engine when the main window loads: the one way they
// reach it (the program's main window loads its StoredChoices through ApplyChoices).
#pragma once

#include <array>

#include "core/game_engine.h"
#include "core/settings_store.h"

namespace zephron::core {

// The display and option choices the stored settings make when the game starts.
struct StoredChoices {
    int ballSize = 1;    // 1-5
    int ballColour = 1;  // 1 白, 2 黒, 3 緑
    int background = 1;  // 1 水色, 2 黒, 3 白
    bool comment = false;
    bool sound = false;
    bool recordResults = false;
    bool panic = true;
    std::array<bool, 11> unlockedLevels{false, true,  true,  true,  true, true,
                                        false, false, false, false, false};
};

// What the settings file says; the panic mode is on only for "1".
StoredChoices StoredChoicesFrom(const Settings& settings);
// The choices as they are applied: an out-of-range size or colour becomes the first choice.
StoredChoices Clamped(StoredChoices choices);
// Applies the (clamped) choices to the engine without storing anything.
void ApplyChoices(const StoredChoices& choices, GameEngine& engine);
// ApplyChoices(StoredChoicesFrom(settings)).
void ApplySettings(const Settings& settings, GameEngine& engine);

// The engine's settings keeper on the settings file: restart rules read from it, unlocked
// levels and the replay path stored in it.
class StoredSettingsKeeper final : public SettingsKeeper {
  public:
    explicit StoredSettingsKeeper(Settings& settings) : settings_(settings) {}
    std::optional<RestartThresholds> restartRule(int level) override { return settings_.restartRule(level); }
    void levelUnlocked(const UnlockRule& rule) override { settings_.storeUnlock(rule); }
    void replayPathUsed(const std::string& path) override;

  private:
    Settings& settings_;
};

}  // namespace zephron::core
