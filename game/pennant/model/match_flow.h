// A pennant match as it is played: the batting order's turns, the live ranking after every ball
// with its reachability labels, skipped players, the handicap start score, the recorded games
// and the ranking of the complete match.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "pennant/model/pennant_store.h"
#include "pennant/model/standings.h"

namespace zephron::pennant {

inline constexpr int kUnusedScore = -999;

// One row of the rank panel "現在の順位".
struct RankPanelRow {
    bool visible = false;  // rows 1 … P
    std::string name;
    bool grey = false;         // rows 1 … finished + 1 (light grey name, or the current player's colour)
    bool current = false;      // the reference row of the player who is up
    bool labelsShown = false;  // "あと", the difference and "点"
    int difference = 0;        // this row's score − the reference score
};

// Entry f beats element g of the live ranking: higher score; or equal score and more home runs;
// or equal on both and more hits (home runs + strong + hits); or equal on all three and more
// misses. An unused element (score −999) is beaten by any real score.
bool BeatsInLiveRanking(const PennantEntry& f, const PennantEntry& g);

class PennantMatch {
  public:
    // `entries`: the match's P entries in batting order (from "プレイボール" or read back for a
    // skipped match).
    PennantMatch(PennantStore& store, const PennantState& state, int matchInPlay,
                 std::vector<PennantEntry> entries, const PlayerDirectory& players, core::Prompter& prompter);

    // The sub window opens: skip flags cleared, the first turn.
    void open();
    // NextTurn: the next player who is up, or the end of the match (ranked when complete).
    void NextTurn();
    // Rebuilds the live ranking and the rank panel; `ballsToCome` = B of the current game.
    void UpdateLiveRanking(int ballsToCome);

    // A pennant game starts: with the score handicap on it starts at the player's handicap, put
    // into the entry for the live ranking (the engine shows "ハンデがN点つきます"). nullopt when
    // the handicap is off.
    std::optional<int> startGame(int handicap);
    // After every counted ball: the running score into the entry, the live ranking again.
    void ballCounted(int runningScore, int ballsToCome);
    // The game ended and counts: RecordResult, then the next turn. An error is shown and the
    // turn stays with the player.
    Outcome gameFinished(const PlayedGame& game);
    // The end was a repeat of the last recorded game: nothing recorded, the same player again.
    void gameRepeated();
    // "スキップ" answered Yes.
    void skip();
    // "ﾒｲﾝｳｨﾝﾄﾞｳへ": whether the question "残りのプレーヤーをスキップしても…" comes first.
    bool leavingSkipsPlayers() const { return currentBatter_.has_value(); }

    std::optional<int> currentBatter() const { return currentBatter_; }
    const PennantEntry* currentEntry() const;
    int finishedCount() const { return finishedCount_; }
    bool inputEnabled() const { return inputEnabled_; }
    bool skipEnabled() const { return skipEnabled_; }
    bool ranked() const { return ranked_; }
    int matchInPlay() const { return matchInPlay_; }
    const std::vector<PennantEntry>& matchEntries() const { return entries_; }
    const std::vector<PennantEntry>& liveRanking() const { return live_; }
    const std::vector<RankPanelRow>& rankPanel() const { return panel_; }
    // "プレーヤー" and "プレイレベル" of the sub window.
    std::string playerLabel() const;
    std::string levelLabel() const;

  private:
    void FinishMatch();
    void say(const std::string& title, const std::string& text);

    PennantStore& store_;
    PennantState state_;
    int matchInPlay_;
    std::vector<PennantEntry> entries_;
    const PlayerDirectory& players_;
    core::Prompter& prompter_;
    std::vector<bool> skipFlags_;
    std::optional<int> currentBatter_;
    int finishedCount_ = 0;
    std::vector<PennantEntry> live_;
    std::vector<RankPanelRow> panel_;
    bool inputEnabled_ = false;
    bool skipEnabled_ = true;
    bool ranked_ = false;
};

}  // namespace zephron::pennant
