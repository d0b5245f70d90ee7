// The pennant settings window (frmLegue) without its window: the choices it offers, which of
// them are enabled, what a choice forces on the others, and the checks and header of "ＯＫ".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "pennant/model/pennant_file.h"

namespace zephron::pennant {

enum class SetupMode { New, Change, Titles };

struct SetupPlayer {
    int code = 0;
    std::string name;
};

// Which controls may be used; the window greys the rest.
struct SetupEnabling {
    bool participants = true;
    bool matchCount = true;
    bool titleKinds = true;
    bool freeHandicap = true;      // the "ﾌﾘｰﾊﾝﾃﾞ" frame and its list
    bool freeListWhite = false;    // the comment list's background (grey when off)
    bool memoPaste = false;        // "ﾒﾓに貼る"
    bool levelSplit = true;        // "振り分け"
    bool levels = true;            // "使用するレベル"
    bool levelHandicap = false;    // "ハンデ"
    bool redraws = false;          // "再抽選"
    bool correctionWidth = false;  // "補正幅"
    bool action = true;            // "アクション"
};

// What "ＯＫ" produced: a warning that keeps the window open, or the header to write.
struct SetupResult {
    std::optional<core::Message> warning;
    PennantHeader header;
    std::vector<int> participantCodes;  // new mode: the chosen players in list order
    std::optional<int> redrawChange;    // change mode with per-player levels: new − old redraws
};

inline constexpr char kNoCommentsLine[] = "komento.txtがありません";

class LeagueSetup {
  public:
    // New pennant: `players` are the active players in table order, `unlockedLevels` the
    // levels the game offers, `commentCount` the comments of komento.txt.
    static LeagueSetup ForNew(std::vector<SetupPlayer> players, std::vector<int> unlockedLevels,
                              int commentCount);
    // Change or titles mode from the open pennant's header; `roster` are its participants.
    static LeagueSetup ForChange(const PennantHeader& header, std::vector<SetupPlayer> roster,
                                 std::vector<int> unlockedLevels, int commentCount, bool titlesOnly);

    SetupMode mode() const { return mode_; }
    const std::vector<SetupPlayer>& players() const { return players_; }
    // The offered counts as the boxes list them ("  1", " 10", "135").
    const std::vector<int>& matchCounts() const { return matchCounts_; }
    const std::vector<int>& redrawCounts() const { return redrawCounts_; }
    const std::vector<int>& offeredLevels() const { return offeredLevels_; }
    static std::string CountCaption(int value);
    // "レベル" and the level in full-width digits.
    static std::string LevelCaption(int level);

    // The choices, read by the window.
    std::vector<bool> selectedPlayers;
    int orderMode = 0;          // 0 自動, 1 手動
    int matchChoice = 0;        // index into matchCounts
    bool scoreHandicap = true;  // 有効
    bool titlePoints = true;
    std::array<bool, kTitleKinds> titles{};
    bool freeHandicap = false;
    bool memoAuto = true;  // "ﾒﾓに貼る" 自動
    int levelMode = 0;     // 0 自動, 1 手動
    int levelSplit = 0;    // 0 全員同じ, 1 プレーヤー別
    std::vector<bool> selectedLevels;
    int redrawChoice = 0;  // index into redrawCounts
    int correction = 1;    // 0 大, 1 中, 2 小
    bool levelHandicap = false;
    int lotteryDisplay = 1;  // 0 ノーマル, 1 グラフィカル

    // The option handlers: each applies what the choice forces on the others.
    void chooseTitlePoints(bool on) { titlePoints = on; }
    void chooseFreeHandicap(bool on);
    void chooseLevelSplit(int split);
    void chooseLevelHandicap(bool on);
    void chooseLevelMode(int mode);

    SetupEnabling enabling() const;
    bool commentsAvailable() const { return commentCount_ > 0; }

    // "ＯＫ": the checks, then the header (from `base` in change and titles mode).
    SetupResult accept() const;

  private:
    LeagueSetup() = default;
    SetupMode mode_ = SetupMode::New;
    std::vector<SetupPlayer> players_;
    std::vector<int> matchCounts_;
    std::vector<int> redrawCounts_;
    std::vector<int> offeredLevels_;
    int commentCount_ = 0;
    int oldRedraws_ = 0;
    PennantHeader base_;
};

}  // namespace zephron::pennant
