// What each part of the program is given when it is wired into the running game, and the
// wiring functions of the parts. Each part keeps what it builds alive in the returned holder.
#pragma once

#include <QString>
#include <memory>

#include "game_engine.h"
#include "settings_store.h"
#include "window_hooks.h"

namespace zephron::ui {

class MainWindow;
class MessageBoxPrompter;

struct AppParts {
    GameEngine& engine;
    Settings& settings;
    MainWindow& window;
    WindowHooks& hooks;
    MessageBoxPrompter& prompter;
    QString programFolder;
    QString assetFolder;
};

// Players, rankings, replays and file locations (game/players windows).
std::shared_ptr<void> WirePlayersAndRankings(AppParts& parts);
// Personal records, grades and restart settings.
std::shared_ptr<void> WirePersonalRecords(AppParts& parts);

}  // namespace zephron::ui
