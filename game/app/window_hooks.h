// The game's hooks as the program provides them: keys and menus that open windows reach the
// main window, the restart rule and level unlocks go to the settings file, and the parts of the
// program (players and rankings, personal records) fill in the slots below when they are wired
// in. An empty slot keeps the default of GameHooks.
#pragma once

#include <functional>
#include <utility>

#include "core/game_hooks.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"

namespace zephron::app {

class WindowHooks final : public core::GameHooks {
  public:
    void setCommandHandler(std::function<void(core::UiCommand)> handler) { handler_ = std::move(handler); }
    void useSettings(core::Settings* settings) { settings_ = settings; }

    // Slots of the players and rankings part.
    std::function<std::string()> playerNameSlot;
    std::function<int()> playerHandicapSlot;
    std::function<int()> playerCodeSlot;  // stored at shut-down
    std::function<bool()> isSameAsLastRankedSlot;
    std::function<void()> rankGameSlot;
    std::function<void()> keepCurrentPlayerSlot;
    std::function<void(const std::string&, int)> showRecordedPlayerSlot;
    std::function<bool()> restoreKeptPlayerSlot;
    std::function<void()> replayBallSettledSlot;
    // Slots of the personal records part.
    std::function<void()> countGameStartSlot;
    std::function<void()> recordGameResultSlot;

    void command(core::UiCommand command) override {
        if (handler_)
            handler_(command);
    }
    std::optional<core::RestartThresholds> restartRule(int level) override {
        return settings_ != nullptr ? settings_->restartRule(level) : std::nullopt;
    }
    void levelUnlocked(const core::UnlockRule& rule) override {
        if (settings_ != nullptr)
            settings_->storeUnlock(rule);
    }
    void rememberReplayPath(const std::string& path) override {
        if (settings_ != nullptr)
            settings_->write(core::setting::ReplayPath, path);
    }

    std::string playerName() override {
        return playerNameSlot ? playerNameSlot() : core::GameHooks::playerName();
    }
    int playerHandicap() override { return playerHandicapSlot ? playerHandicapSlot() : 0; }
    bool isSameAsLastRanked() override { return isSameAsLastRankedSlot && isSameAsLastRankedSlot(); }
    void rankGame() override { call(rankGameSlot); }
    void keepCurrentPlayer() override { call(keepCurrentPlayerSlot); }
    void showRecordedPlayer(const std::string& name, int handicap) override {
        if (showRecordedPlayerSlot)
            showRecordedPlayerSlot(name, handicap);
    }
    bool restoreKeptPlayer() override { return restoreKeptPlayerSlot ? restoreKeptPlayerSlot() : true; }
    void replayBallSettled() override { call(replayBallSettledSlot); }
    void countGameStart() override { call(countGameStartSlot); }
    void recordGameResult() override { call(recordGameResultSlot); }

  private:
    static void call(const std::function<void()>& slot) {
        if (slot)
            slot();
    }

    std::function<void(core::UiCommand)> handler_;
    core::Settings* settings_ = nullptr;
};

}  // namespace zephron::app
