// What each part of the program is given when it plugs into the running game. A part keeps
// what it builds alive in the holder it returns, and registers itself with the engine (its
// plug-in points) and the main window (the keys and menu entries it opens).
#pragma once

#include <QString>
#include <memory>

#include "core/game_engine.h"
#include "core/settings_store.h"

namespace zephron::ui {
class MainWindow;
}

namespace zephron::kit {

class MessageBoxPrompter;

struct AppParts {
    core::GameEngine& engine;
    core::Settings& settings;
    ui::MainWindow& window;
    MessageBoxPrompter& prompter;
    QString programFolder;
    QString assetFolder;
};

// Plugs a part into the running game; the returned holder lives as long as the program.
using PartWiring = std::shared_ptr<void> (*)(AppParts& parts);

}  // namespace zephron::kit
