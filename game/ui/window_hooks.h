// The game's hooks as the program provides them: keys and menus that open windows reach the
// main window, and the restart rule and level unlocks go to the settings file. Parts of the
// program not built yet keep the hooks' defaults.
#pragma once

#include <functional>
#include <utility>

#include "game_hooks.h"
#include "settings_store.h"

namespace zephron::ui {

class WindowHooks final : public GameHooks {
  public:
    void setCommandHandler(std::function<void(UiCommand)> handler) { handler_ = std::move(handler); }
    void useSettings(Settings* settings) { settings_ = settings; }

    void command(UiCommand command) override {
        if (handler_)
            handler_(command);
    }
    std::optional<RestartThresholds> restartRule(int level) override {
        return settings_ != nullptr ? settings_->restartRule(level) : std::nullopt;
    }
    void levelUnlocked(const UnlockRule& rule) override {
        if (settings_ != nullptr)
            settings_->storeUnlock(rule);
    }

  private:
    std::function<void(UiCommand)> handler_;
    Settings* settings_ = nullptr;
};

}  // namespace zephron::ui
