// The personal records part plugged into the running game.
#pragma once

#include "ui/app_parts.h"

namespace zephron::records {

// A game's start and end reach the batter's record file; 個人成績 (V) and リスタート設定 open
// their windows.
std::shared_ptr<void> WirePersonalRecords(ui::AppParts& parts);

}  // namespace zephron::records
