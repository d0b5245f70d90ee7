// The rules of the level lottery before each match: the batting order, the levels drawn for
// everyone or per player, the corrections toward fairness in the second half, the redraws and the
// free-handicap comments. The windows animate what this model has decided.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "pennant/model/level_reel.h"
#include "pennant/model/pennant_file.h"

namespace zephron::pennant {

enum class ShoriMode { Permutation = 1, Draws = 2 };
// RandomShori: a random permutation of 0 … n−1 (n = k), or k independent draws of 0 … n−1.
// Each single draw takes one uniform number after re-seeding. nullopt for bad parameters
// ("RandomShori Parameter Error!").
std::optional<std::vector<int>> RandomShori(core::RandomSource& random, int n, int k, ShoriMode mode);
inline constexpr char kRandomShoriError[] = "RandomShori Parameter Error!";

// LoadComments: up to 30 comments from the first 30 lines of "komento.txt" (Shift-JIS): blank
// lines skipped, each trimmed, cut to 30 characters and trimmed again. None when the file is
// missing.
std::vector<std::string> LoadComments(const std::string& path);
inline constexpr int kMaxComments = 30;

// Corrections apply to the next match (matchesStarted + 1) of a per-player lottery with the
// level correction on, from the first match after the half-way point.
bool CorrectionsActive(const PennantState& state);

// Expected win points after `completeMatches`: the points a match hands out divided by P, in
// integers for P = 1, 2, 4 and in floating point otherwise. nullopt for P outside 1 … 10
// ("参加人数エラー").
std::optional<int> ExpectedWinPoints(int participants, int completeMatches);
// Each participant's percentage: (win points − E) / E × 100 × factor rounded down, within the
// width's limit; 0 when E is 0. `winPoints` in standings order.
std::vector<int> CorrectionPercents(const std::vector<int>& winPoints, int completeMatches,
                                    char correctionWidth);
// The steps of one percentage: each step with probability |percent|/100; none is stored as
// 999 (or −999 for a negative percentage).
int CorrectionSteps(core::RandomSource& random, int percent);
inline constexpr int kNoSteps = 999;

struct Correction {
    int percent = 0;
    int steps = kNoSteps;
};
// ComputeCorrection for all participants (standings order).
std::vector<Correction> ComputeCorrection(core::RandomSource& random, const std::vector<int>& winPoints,
                                          int completeMatches, char correctionWidth);
// The percentage as the lottery shows it: "+0%", "+75%", "-14%".
std::string PercentText(int percent);

// Where a drawn level position ends after the correction: a number of steps moves it, limited to
// the list; no steps (±999) or no correction keeps it. `applied` gets the "補正" column's value.
int CorrectedPosition(int drawn, int steps, int levelCount, int& applied);

// One participant in the lottery.
struct LotteryParticipant {
    int code = 0;
    std::string name;
    int winPoints = 0;
    int redrawsLeft = 0;  // from the roster
    int rosterPosition = 0;
};

// One row of the set-up window.
struct LotteryRow {
    int participant = 0;         // index into the participants (standings position)
    int levelPosition = 0;       // into levelList
    int drawnPosition = 0;       // before the correction
    int appliedSteps = 0;        // the "補正" column
    std::optional<int> comment;  // index into the comments
};

class LevelLottery {
  public:
    // `participants` in standings order; `completeMatches` for the corrections.
    LevelLottery(const PennantState& state, std::vector<LotteryParticipant> participants, int completeMatches,
                 core::RandomSource& random, std::vector<std::string> comments = {});

    // The set-up sequence up to the per-row draws: batting order, corrections, the levels.
    void setUp();
    // One row's turn in batting order: its comment and its level with the correction.
    void settleRow(int row);
    // The redraw of a row: the question, whether it may be asked, and the redraw itself.
    bool mayRedraw(int row) const;
    std::string redrawQuestion(int row) const;
    // Graphical display: what a row without redraws is told instead.
    std::string noRedrawMessage(int row) const;
    // A redraw: in the text display a new draw with its correction; in the graphical display
    // the corrections are computed afresh for the reel that draws next.
    void redraw(int row);

    // The graphical display: the reel draws each row (or, everyone the same, once for all).
    bool graphical() const { return !manualLevels() && state_.header.lotteryDisplay == '1'; }
    ReelSetup reelSetup(int row) const;
    void takeReelResult(int row, int levelPosition, int appliedSteps);
    core::RandomSource& random() { return random_; }

    // The window's own changes: a name chosen in another row swaps the rows; a level chosen.
    void swapRows(int a, int b);
    void chooseLevel(int row, int levelPosition);

    bool correctionsActive() const { return active_; }
    bool perPlayer() const;
    bool manualLevels() const { return state_.header.levelMode == '1'; }
    const std::vector<LotteryRow>& rows() const { return rows_; }
    const std::vector<Correction>& corrections() const { return corrections_; }
    // Whether row `row`'s level selection feints toward the end of the list before it settles:
    // a correction with no steps and a percentage other than zero, and no steps applied.
    bool feintPlays(int row) const;
    const std::vector<LotteryParticipant>& participants() const { return participants_; }
    int levelOf(int row) const;
    // The redraws left shown in a row: none ("---") unless the lottery is per player.
    std::optional<int> redrawsShown(int row) const;

    // "プレイボール": the new match's entries in batting order, and the redraws left per roster
    // position (a row showing "---" leaves the stored value as it was).
    std::vector<PennantEntry> matchEntries(const std::string& today) const;
    std::vector<int> redrawsByRosterPosition() const;
    // The memo text: "第k試合分", then each row's "name:comment", then an empty line.
    std::string memoText() const;

  private:
    void drawLevelsForAll();
    void applyCorrection(int row);

    PennantState state_;
    std::vector<LotteryParticipant> participants_;
    int completeMatches_;
    core::RandomSource& random_;
    std::vector<std::string> comments_;
    std::vector<LotteryRow> rows_;
    std::vector<Correction> corrections_;
    std::vector<int> redrawsLeft_;  // by participant
    std::vector<int> draws_;        // the last all-rows draw
    bool active_ = false;
};

}  // namespace zephron::pennant
