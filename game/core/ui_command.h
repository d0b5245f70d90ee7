// The windows and actions that the keys and menus of the main window ask for.
#pragma once

namespace zephron::core {

enum class UiCommand {
    Panic,
    AllTimeRanking,   // E
    FileSettings,     // F
    CommentToggled,   // K: the comment setting changed and wants storing
    PerBallList,      // H
    OpenReplay,       // L
    Memo,             // M
    OriginalPitcher,  // O
    ContinuePennant,  // P
    Ranking,          // R
    SaveReplay,       // S
    Training,         // T
    PersonalResults,  // V
    RestartSettings,  // menu only
    PlayerEntry,      // menu only
    PlayerSelect,     // menu only
    MergeRankings,    // menu only
    NewPennant,       // menu only: ペナントモード / 最初から
    MergePennant,     // menu only
    Match,            // menu only: 対戦モード
    AcceptMatches,    // menu only: 対戦を受け付ける (a check mark)
    PitcherList,      // menu only: オリジナルピッチャー一覧
    PitcherEditor,    // menu only: ピッチャーエディター
    UserId,           // menu only: ユーザーID登録
    NetRanking,       // window only: インターネットランキングに応募 for the current replay
};

}  // namespace zephron::core
