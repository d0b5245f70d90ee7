// Handing the stored settings to the game engine when the main window loads.
#pragma once

#include "core/game_engine.h"
#include "core/settings_store.h"

namespace zephron::core {

// Applies ball size, ball colour, background, comment, sound, personal results, panic mode and
// the playable levels, without storing anything. Out-of-range sizes and colours are left as
// the engine has them.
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
