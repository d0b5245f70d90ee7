// Every part of the program that plugs into the running game, in the order they are wired.
#pragma once

#include <memory>
#include <vector>

#include "ui/app_parts.h"
#include "ui/menu_action.h"

namespace zephron::app {

// Every part's menu entries as the parts describe them, with nothing to run.
std::vector<ui::MenuAction> AllMenuActions();

// Puts every part's entries into the window's menus, with nothing to run: a part that is not
// wired (or not built) leaves its entries there, disabled. Wiring a part makes its entries run.
void RegisterMenuEntries(ui::MainWindow& window);

// Registers every part's menu entries, then plugs each part in.
std::vector<std::shared_ptr<void>> WireParts(ui::AppParts& parts);

}  // namespace zephron::app
