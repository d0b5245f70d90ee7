// The original pitchers part's menu entries.
#pragma once

#include <vector>

#include "ui/menu_action.h"

namespace zephron::pitchers {

inline constexpr char kOriginalPitcherEntry[] = "mnuOrgPitch";
inline constexpr char kPitcherListEntry[] = "mnuOrgPitchList";
inline constexpr char kPitcherEditorEntry[] = "mnuEditor";

// Where this part's entries go and when they can be chosen; the part gives each what it runs.
inline std::vector<ui::MenuAction> MenuActions() {
    using core::UiCommand;
    using core::ViewState;
    return {
        ui::MenuEntry(kOriginalPitcherEntry, {QStringLiteral("ゲーム")},
                      QStringLiteral("オリジナルピッチャーモード(O)"), 40)
            .onKey(UiCommand::KeyO)
            .enabledWhen([](const ViewState& v) { return v.menus.orgPitch; }),
        ui::MenuEntry(kPitcherListEntry, {QStringLiteral("ゲーム")},
                      QStringLiteral("オリジナルピッチャー一覧"), 41)
            .enabledWhen([](const ViewState& v) { return v.menus.orgPitch; }),
        ui::MenuEntry(kPitcherEditorEntry, {QStringLiteral("ツール")}, QStringLiteral("ピッチャーエディター"),
                      10),
    };
}

}  // namespace zephron::pitchers
