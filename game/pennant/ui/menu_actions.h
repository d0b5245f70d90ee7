// The pennant part's menu entries.
#pragma once

#include <vector>

#include "ui/menu_action.h"

namespace zephron::pennant {

inline constexpr char kNewPennantEntry[] = "mnuPennant_New";
inline constexpr char kContinuePennantEntry[] = "mnuPennant_Continue";

// Where this part's entries go and when they can be chosen; the part gives each what it runs.
inline std::vector<ui::MenuAction> MenuActions() {
    using core::UiCommand;
    using core::ViewState;
    return {
        ui::MenuEntry(kNewPennantEntry, {QStringLiteral("ゲーム"), QStringLiteral("ペナントモード")},
                      QStringLiteral("最初から"), 12)
            .inSubmenu(QStringLiteral("mnuPennant"))
            .enabledWhen([](const ViewState& v) { return v.menus.game; }),
        ui::MenuEntry(kContinuePennantEntry, {QStringLiteral("ゲーム"), QStringLiteral("ペナントモード")},
                      QStringLiteral("続きから (P)"), 13)
            .inSubmenu(QStringLiteral("mnuPennant"))
            .onKey(UiCommand::KeyP),
    };
}

}  // namespace zephron::pennant
