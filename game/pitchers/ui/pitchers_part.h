// Original pitchers in the running game, wired with one call from the program's start:
//   - the current pitcher is the engine's pitch source, the user ID its author stamp;
//   - オリジナルピッチャーモード plays a pitcher file, オリジナルピッチャー一覧 downloads one;
//   - ピッチャーエディター hides the main window while the editor is open.
#pragma once

#include "ui/app_parts.h"

namespace zephron::pitchers {

std::shared_ptr<void> WireOriginalPitchers(ui::AppParts& parts);

}  // namespace zephron::pitchers
