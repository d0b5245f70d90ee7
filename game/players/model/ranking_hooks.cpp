#include "players/model/ranking_hooks.h"

using namespace zephron::core;

namespace zephron::players {

bool RankingHooks::isSameAsLastRanked() {
    book_.clearWrittenFlags();
    return book_.isSameAsLastRanked(engine_.rankingEntry());
}

RankingStepResult RankingHooks::rankGame(const RankingPlayer& player) {
    const GameState& s = engine_.state();
    FinishedGame game;
    game.gameMode = s.gameMode;
    game.ballsLeft = s.ballsLeft;
    game.level = s.level;
    game.score = s.score;
    game.pennantScoreHandicapOn = player.pennantScoreHandicapOn;
    game.handicap = player.handicap;
    game.playerName = player.name;
    game.today = DateFromDayNumber(player.today);
    // The step names, scores and dates the game's entry; the engine keeps what it wrote.
    RankingEntry current = engine_.rankingEntry();
    const RankingStepResult result = book_.rankCurrentGame(game, current, engine_.replay(), ui_);
    engine_.storeRankedEntry(current);
    return result;
}

}  // namespace zephron::players
