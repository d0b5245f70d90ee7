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
    return book_.rankCurrentGame(game, engine_.rankingEntry(), engine_.replay(), ui_);
}

}  // namespace zephron::players
