// The game's hooks as the window shell provides them: keys and menus that open windows reach
// the main window through here. Parts of the program not built yet keep the hooks' defaults.
#pragma once

#include <functional>
#include <utility>

#include "game_hooks.h"

namespace zephron::ui {

class WindowHooks final : public GameHooks {
  public:
    void setCommandHandler(std::function<void(UiCommand)> handler) { handler_ = std::move(handler); }
    void command(UiCommand command) override {
        if (handler_)
            handler_(command);
    }

  private:
    std::function<void(UiCommand)> handler_;
};

}  // namespace zephron::ui
