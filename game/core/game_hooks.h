// The steps of a game that other parts of the program fill in: rankings, personal records,
// the pennant, the network match, settings. Each does nothing until its part plugs in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/binary_io.h"
#include "core/pitch_draw.h"
#include "core/simulate.h"

namespace zephron::core {

// Windows and actions that the keys and menus of the main window ask for.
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
};

class GameHooks {
  public:
    virtual ~GameHooks() = default;

    // The current player: name (UTF-8) and handicap.
    virtual std::string playerName() { return "ビジター"; }
    virtual int playerHandicap() { return 0; }

    // Restart thresholds of a level when its restart option is on.
    virtual std::optional<RestartThresholds> restartRule(int /*level*/) { return std::nullopt; }
    // A level became playable: store its settings record.
    virtual void levelUnlocked(const UnlockRule& /*rule*/) {}
    // Today's day number (days since 30 December 1899).
    virtual std::int32_t today();
    // The author stamp of a finished game; -1 means no author.
    virtual double userStamp(int /*score*/, std::int32_t /*date*/) { return -1; }

    // Rankings and personal records.
    virtual bool isSameAsLastRanked() { return false; }
    virtual void rankGame() {}
    virtual void countGameStart() {}
    virtual void recordGameResult() {}

    // Original pitcher mode: the tables of the current pitcher.
    virtual std::optional<PitcherPercentages> pitcherTables() { return std::nullopt; }

    // Pennant mode.
    virtual bool pennantScoreHandicapOn() { return false; }
    virtual void pennantStartScore(int /*score*/) {}
    virtual void updateLiveRanking() {}
    virtual void pennantGameAbandoned() {}
    virtual void pennantResult() {}

    // Replays of ranking entries and replay files: the ranking window's buttons come back
    // when a replayed ball is settled outside play-all.
    virtual void replayBallSettled() {}

    // The player shown while a replay shows its recorded player: keep the current one, show
    // the recorded name and handicap, restore the kept one (false when its face picture
    // cannot be loaded).
    virtual void keepCurrentPlayer() {}
    virtual void showRecordedPlayer(const std::string& /*nameUtf8*/, int /*handicap*/) {}
    virtual bool restoreKeptPlayer() { return true; }
    // The replay file last opened or saved (settings key 22).
    virtual void rememberReplayPath(const std::string& /*path*/) {}
    // Record 2 of a replay file: the original pitcher of the game.
    virtual void pitcherRecordLoaded(const Bytes& /*record*/) {}
    virtual std::optional<Bytes> currentPitcherRecord() { return std::nullopt; }

    // The network match: a request that arrived during the ball.
    virtual void presentHeldRequest() {}

    // Windows opened from keys and menus.
    virtual void command(UiCommand /*command*/) {}
};

// Day number of a calendar date (days since 30 December 1899).
std::int32_t DayNumber(int year, int month, int day);

}  // namespace zephron::core
