// The network match in the running game, wired with one call from the program's start:
//   - the accept setting (record 30) switches accepting on at start-up;
//   - 対戦を受け付ける toggles accepting, 対戦モード opens the opponent dialog;
//   - a request that arrives during a ball is presented when the ball ends;
//   - an agreed match holds the menus and the ball start until its board is closed.
#pragma once

#include "ui/app_parts.h"

namespace zephron::network {

std::shared_ptr<void> WireNetworkMatch(ui::AppParts& parts);

}  // namespace zephron::network
