// The LAN match part's menu entries. The first two follow the match's accepting state, which
// the part gives them when it runs; the third watches the last match again.
#pragma once

#include <vector>

#include "ui/menu_action.h"

namespace zephron::network {

inline constexpr char kMatchEntry[] = "mnuTaisen";
inline constexpr char kAcceptMatchesEntry[] = "mnuTaisenAccept";
inline constexpr char kWatchMatchEntry[] = "mnuTaisenKiroku";

// Where this part's entries go and when they can be chosen; the part gives each what it runs.
inline std::vector<ui::MenuAction> MenuActions() {
    return {
        ui::MenuEntry(kMatchEntry, {QStringLiteral("ゲーム")}, QStringLiteral("対戦モード"), 20),
        ui::MenuEntry(kAcceptMatchesEntry, {QStringLiteral("ゲーム")}, QStringLiteral("対戦を受け付ける"), 21)
            .isCheckable(),
        ui::MenuEntry(kWatchMatchEntry, {QStringLiteral("ゲーム")}, QStringLiteral("対戦の記録を見る"), 22),
    };
}

}  // namespace zephron::network
