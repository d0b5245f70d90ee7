// The pennant league in the running game, wired with one call from the program's start:
//   - "ペナントモード" → "最初から" opens the settings window and creates a pennant file,
//     "続きから (P)" opens one;
//   - the pennant main window, the lottery, the match window and the lists open from there;
//   - while a pennant is open its turns decide who bats, and its observer hears every game.
#pragma once

#include "kit/app_parts.h"

namespace zephron::pennant {

std::shared_ptr<void> WirePennantLeague(kit::AppParts& parts);

}  // namespace zephron::pennant
