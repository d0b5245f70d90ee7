// The players and rankings part's menu entries.
#pragma once

#include <vector>

#include "ui/menu_action.h"

namespace zephron::players {

// These strings are the keys that MenuActions registers and that players_part.cpp passes to
// provide and run. Both sides must use the same constant, or an entry has nothing to run.
inline constexpr char kFileSettingsEntry[] = "mnuFileSettei";
inline constexpr char kMergeRankingsEntry[] = "mnuMergeRanking";
inline constexpr char kMergePennantEntry[] = "mnuMergePennant";
inline constexpr char kOpenReplayEntry[] = "mnuReplay_Open";
inline constexpr char kSaveReplayEntry[] = "mnuReplay_Save";
inline constexpr char kPerBallListEntry[] = "mnuHaikyu";
inline constexpr char kRankingEntry[] = "mnuRanking";
inline constexpr char kAllTimeRankingEntry[] = "mnuRankingAll";
inline constexpr char kPlayerEntryEntry[] = "mnuPlayerEntry";
inline constexpr char kPlayerSelectEntry[] = "mnuPlayerSelect";

// Where this part's entries go and when they can be chosen; the part gives each what it runs.
inline std::vector<ui::MenuAction> MenuActions() {
    using core::UiCommand;
    using core::ViewState;
    // Only two entries depend on the view state. Replay save is enabled by menus.replaySave. The
    // per-ball list is enabled by menus.haikyu and checked while data.visible holds. Every other
    // entry stays enabled. Entries given onKey also run from that key.
    return {
        ui::MenuEntry(kFileSettingsEntry, {QStringLiteral("ファイル")}, QStringLiteral("ファイル設定 (F)"),
                      10)
            .onKey(UiCommand::KeyF),
        ui::MenuEntry(kMergeRankingsEntry, {QStringLiteral("ファイル")},
                      QStringLiteral("ランキングファイルのマージ"), 11),
        ui::MenuEntry(kMergePennantEntry, {QStringLiteral("ファイル")},
                      QStringLiteral("ペナントデータファイルのマージ"), 12),
        ui::MenuEntry(kOpenReplayEntry, {QStringLiteral("ファイル")},
                      QStringLiteral("リプレイファイルを開く (L)"), 20)
            .onKey(UiCommand::KeyL),
        ui::MenuEntry(kSaveReplayEntry, {QStringLiteral("ファイル")},
                      QStringLiteral("リプレイファイルに保存 (S)"), 21)
            .onKey(UiCommand::KeyS)
            .enabledWhen([](const ViewState& v) { return v.menus.replaySave; }),
        ui::MenuEntry(kPerBallListEntry, {QStringLiteral("表示")}, QStringLiteral("配球リスト (H)"), 10)
            .onKey(UiCommand::KeyH)
            .isCheckable()
            .enabledWhen([](const ViewState& v) { return v.menus.haikyu; })
            .checkedWhen([](const ViewState& v) { return v.data.visible; }),
        ui::MenuEntry(kRankingEntry, {QStringLiteral("表示")}, QStringLiteral("ランキング表 (R)"), 20)
            .onKey(UiCommand::KeyR),
        ui::MenuEntry(kAllTimeRankingEntry, {QStringLiteral("表示")}, QStringLiteral("歴代ランキング表 (E)"),
                      21)
            .onKey(UiCommand::KeyE),
        ui::MenuEntry(kPlayerEntryEntry, {QStringLiteral("設定")}, QStringLiteral("プレイヤー登録"), 10),
        ui::MenuEntry(kPlayerSelectEntry, {QStringLiteral("設定")}, QStringLiteral("プレイヤー選択"), 11),
    };
}

}  // namespace zephron::players
