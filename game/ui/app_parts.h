// What each part of the program is given when it plugs into the running game. A part keeps
// what it builds alive in the holder it returns, and registers itself with the engine (its
// plug-in points and listeners), the end of a game (its step, at its stage) and the main window
// (the keys and menu entries it opens).
#pragma once

#include <QString>
#include <memory>

#include "core/game_engine.h"
#include "core/settings_store.h"
#include "kit/end_of_game_stage.h"
#include "kit/message_box_prompter.h"
#include "ui/main_window.h"

namespace zephron::ui {

struct AppParts {
    core::GameEngine& engine;
    core::Settings& settings;
    MainWindow& window;
    kit::MessageBoxPrompter& prompter;
    QString programFolder;
    QString assetFolder;
    core::EndOfGamePipeline& endOfGame;
};

// Plugs a part into the running game; the returned holder lives as long as the program.
using PartWiring = std::shared_ptr<void> (*)(AppParts& parts);

}  // namespace zephron::ui
