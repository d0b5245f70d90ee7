// The pennant league in the running game, wired with one call from the program's start:
//   - "ペナントモード" → "最初から" opens the settings window and creates a pennant file,
//     "続きから (P)" opens one;
//   - the pennant main window, the lottery, the match window and the lists open from there;
//   - while a pennant is open its turns decide who bats and from what score, hear every counted
//     ball, and, as the last end-of-game step, record each game and pick the next turn.
#pragma once

#include "ui/app_parts.h"

namespace zephron::pennant {

std::shared_ptr<void> WirePennantLeague(ui::AppParts& parts);

}  // namespace zephron::pennant
