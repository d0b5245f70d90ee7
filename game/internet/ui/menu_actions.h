// The internet part's menu entries, and the window the rankings ask it to open.
#pragma once

#include <vector>

#include "ui/menu_action.h"

namespace zephron::internet {

inline constexpr char kUserIdEntry[] = "mnuUserID";

// Where this part's entries go and when they can be chosen; the part gives each what it runs.
inline std::vector<ui::MenuAction> MenuActions() {
    return {
        ui::MenuEntry(kUserIdEntry, {QStringLiteral("ヘルプ")}, QStringLiteral("ユーザーID登録"), 11),
        ui::MenuEntry(ui::kOnlineRankingEntry, {}, QStringLiteral("インターネットランキングに応募"), 0),
    };
}

}  // namespace zephron::internet
