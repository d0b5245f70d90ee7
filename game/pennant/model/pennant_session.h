// One opening of a pennant: the main window's refreshes, the backup taken once before the first
// change, the next match from the lottery, a skipped match resumed, and the match being played.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "core/random_source.h"
#include "pennant/model/lottery.h"
#include "pennant/model/match_flow.h"
#include "pennant/model/pennant_main.h"
#include "pennant/model/pennant_store.h"

namespace zephron::pennant {

// One line of the skipped-games list (frmLSkip).
struct SkippedGame {
    int matchNumber = 0;
    std::string text;  // "   3|2026/12/13|     4|太郎"
};
inline constexpr char kSkippedHeader[] = "試合|初回試合日|レベル|プレーヤー";
std::vector<SkippedGame> SkippedGames(const LoadedPennant& pennant, const PlayerDirectory& players);

class PennantSession {
  public:
    PennantSession(std::string pennantPath, std::string playerFilePath, core::Prompter& prompter,
                   core::RandomSource& random);

    // RefreshPennantMain; an error is shown and leaves the last overview.
    bool refresh();
    const PennantOverview& overview() const { return overview_; }
    const PennantState& state() const { return state_; }
    PennantStore& store() { return store_; }
    const PlayerDirectory& players() const { return players_; }

    // BackupPennantFile at most once per opening.
    void backupOnce();

    // The next match's lottery, its rows ready to be settled (comments from `commentsPath` when
    // free handicaps are on).
    std::unique_ptr<LevelLottery> newLottery(const std::string& commentsPath = {});
    // "プレイボール": the match stored, the match opened.
    PennantMatch* playBall(const LevelLottery& lottery, const std::string& today);
    // A skipped match chosen in the list.
    PennantMatch* resume(int matchNumber);
    PennantMatch* match() { return match_.get(); }
    // "ﾒｲﾝｳｨﾝﾄﾞｳへ": the match window closes; the main window is refreshed.
    void closeMatch();

  private:
    void showError(const PennantFileError& error);

    PennantStore store_;
    std::string playerFilePath_;
    core::Prompter& prompter_;
    core::RandomSource& random_;
    PlayerDirectory players_;
    PennantState state_;
    PennantOverview overview_;
    bool backedUp_ = false;
    std::unique_ptr<PennantMatch> match_;
};

}  // namespace zephron::pennant
