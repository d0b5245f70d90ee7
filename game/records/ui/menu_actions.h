// The personal records part's menu entries.
#pragma once

#include <vector>

#include "ui/menu_action.h"

namespace zephron::records {

inline constexpr char kPersonalResultsEntry[] = "mnuResultShow";
inline constexpr char kRestartSettingsEntry[] = "mnuRestart";

// Where this part's entries go and when they can be chosen; the part gives each what it runs.
inline std::vector<ui::MenuAction> MenuActions() {
    using core::UiCommand;
    using core::ViewState;
    return {
        ui::MenuEntry(kPersonalResultsEntry, {QStringLiteral("表示")}, QStringLiteral("個人成績(V)"), 22)
            .onKey(UiCommand::KeyV)
            .enabledWhen([](const ViewState& v) { return v.menus.resultShow; }),
        ui::MenuEntry(kRestartSettingsEntry, {QStringLiteral("設定")}, QStringLiteral("リスタート設定"), 12),
    };
}

}  // namespace zephron::records
