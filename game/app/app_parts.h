// What each part of the program is given when it is wired into the running game, and the
// wiring functions of the parts. Each part keeps what it builds alive in the returned holder.
#pragma once

#include <QString>
#include <memory>

#include "app/window_hooks.h"
#include "core/game_engine.h"
#include "core/settings_store.h"

namespace zephron::ui {
class MainWindow;
}
namespace zephron::kit {
class MessageBoxPrompter;
}

namespace zephron::app {

struct AppParts {
    core::GameEngine& engine;
    core::Settings& settings;
    ui::MainWindow& window;
    WindowHooks& hooks;
    kit::MessageBoxPrompter& prompter;
    QString programFolder;
    QString assetFolder;
};

// Players, rankings, replays and file locations (game/players windows).
std::shared_ptr<void> WirePlayersAndRankings(AppParts& parts);
// Personal records, grades and restart settings.
std::shared_ptr<void> WirePersonalRecords(AppParts& parts);

}  // namespace zephron::app
