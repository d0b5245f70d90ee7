// The ranking and the all-time ranking held for the whole run: loading (with the way through
// the file-location dialog and the repair of damaged entries), saving, and the ranking step at
// the end of a game (RankCurrentGame) with its name entry and its guards.
#pragma once

#include <optional>
#include <string>

#include "core/ports.h"
#include "core/settings_store.h"
#include "players/model/file_set_model.h"
#include "players/model/ranking_file.h"

namespace zephron::players {

enum class RankingList { Ranking = 0, AllTime = 1 };

// What the ranking step needs to know of the game that just ended.
struct FinishedGame {
    int gameMode = 0;
    int ballsLeft = 0;
    int level = 1;
    int score = 0;  // as the game shows it (a pennant score handicap included)
    bool pennantScoreHandicapOn = false;
    int handicap = 0;        // the current player's
    std::string playerName;  // the current player's, UTF-8
    CalendarDate today;
};

// What "ランクイン！" (frmRankin) shows: each line only for a list the game entered.
struct RankInNotice {
    std::optional<int> allTimeRank;
    std::optional<int> rankingRank;
    std::string presetName;  // the current player's name, trimmed

    // "歴代の" rank "位にランクインされました" and rank "位にランクインされました".
    std::string allTimeLine() const;
    std::string rankingLine() const;
};

// The windows the ranking step opens; both are modal and return when closed.
class RankingStepUi {
  public:
    virtual ~RankingStepUi() = default;
    // frmRankin: returns the name typed in its box.
    virtual std::string askRankInName(const RankInNotice& notice) = 0;
    // frmRank on one list with the tab of `level` selected.
    virtual void showRankingWindow(RankingList list, int level) = 0;
};

// For runs without windows: the preset name is kept and no window opens.
class HeadlessRankingUi final : public RankingStepUi {
  public:
    std::string askRankInName(const RankInNotice& notice) override { return notice.presetName; }
    void showRankingWindow(RankingList, int) override {}
};

struct RankingStepResult {
    bool entered = false;  // the step ran to its end (not skipped)
    // The ranks saved by this step, per list.
    std::optional<int> rankingRank;
    std::optional<int> allTimeRank;
    int redone = 0;  // how often a file changed by another program made the step start again
};

class RankingBook {
  public:
    RankingBook(core::Settings& settings, core::Prompter& prompter, FileSetOpener& fileSet);

    std::string path(RankingList list) const;

    // LoadRankingFile / LoadAllTimeFile: read the file into its table, creating it when missing;
    // damaged entries are emptied and written back at once. False only when the file-location
    // dialog gave up; the table is then left as it was.
    bool load(RankingList list);
    // SaveRankingFile / SaveAllTimeFile: both regions from the table.
    // Under the file's lock; never over a file that is not a ranking file.
    bool save(RankingList list);

    const RankingTable& table(RankingList list) const { return tables_[index(list)]; }

    // The ranking step of the end of a game. `current` is the game's entry (its balls filled
    // by the game); it gets the name, score and date, and is kept as the last ranked entry.
    RankingStepResult rankCurrentGame(const FinishedGame& game, core::RankingEntry& current,
                                      const core::ReplayRecord& replay, RankingStepUi& ui);

    bool isSameAsLastRanked(const core::RankingEntry& current) const;
    const core::RankingEntry& lastRanked() const { return lastRanked_; }
    // The end of every game clears the marks of lists this game was already saved into.
    void clearWrittenFlags() { written_[0] = written_[1] = false; }
    bool written(RankingList list) const { return written_[index(list)]; }
    // While the ranking step runs the ranking window ignores its rank buttons.
    bool stepInProgress() const { return inProgress_; }

  private:
    static int index(RankingList list) { return static_cast<int>(list); }
    bool readOrCreate(RankingList list, core::Bytes& image);
    // Both regions of the table patched into `image` (the file as it is now) and saved; the
    // caller holds the lock.
    bool writeTable(RankingList list, core::Bytes image);
    enum class SaveOutcome { Saved, ChangedElsewhere, Failed };
    SaveOutcome saveUnlessChanged(RankingList list);
    void warn(const std::string& title, const std::string& text);

    core::Settings& settings_;
    core::Prompter& prompter_;
    FileSetOpener& fileSet_;
    RankingTable tables_[2];
    core::Bytes seen_[2];  // each file as this program last read or wrote it
    bool written_[2] = {false, false};
    core::RankingEntry lastRanked_;
    bool inProgress_ = false;
};

}  // namespace zephron::players
