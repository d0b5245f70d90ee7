// The internet ranking and the notices in the running game, wired with one call from the
// program's start:
//   - the user ID entry of the main menu opens frmUserID;
//   - the ranking windows' "ｲﾝﾀｰﾈｯﾄﾗﾝｷﾝｸﾞに応募" opens frmNetRanking for the current replay;
//   - at start-up the notices panel is shown unless it was switched off and the version is the
//     one seen last.
#pragma once

#include "ui/app_parts.h"

namespace zephron::internet {

std::shared_ptr<void> WireInternet(ui::AppParts& parts);

}  // namespace zephron::internet
