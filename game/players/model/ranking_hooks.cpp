/*
 * Feeds the end-of-game step into the RankingBook. isRepeat clears the book's written flags and
 * then compares the game's entry with the last ranked one. finished copies the game's values into
 * a FinishedGame, lets the book rank it and keeps the result.
 */
#include "players/model/ranking_hooks.h"

#include "players/model/ranking_file.h"

using namespace zephron::core;

namespace zephron::players {

bool RankingHooks::isRepeat(const GameFinished& game) {
    book_.clearWrittenFlags();
    return book_.isSameAsLastRanked(game.entry);
}

StepDecision RankingHooks::finished(const GameFinished& played) {
    FinishedGame game;
    game.gameMode = played.mode;
    game.ballsLeft = played.ballsLeft;
    game.level = played.level;
    game.score = played.score;
    // The batter of the game: in a league each turn's player, not the chosen one.
    game.pennantScoreHandicapOn = played.scoreHandicap;
    game.handicap = played.batter.handicap;
    game.playerName = played.batter.name;
    game.today = DateFromDayNumber(played.date);
    StepDecision decision;
    // The book is given this copy, and the decision answers with the copy as it stands after
    // ranking, not with played.entry.
    RankingEntry entry = played.entry;
    lastResult_ = book_.rankCurrentGame(game, entry, played.replay, ui_);
    decision.rankedEntry = entry;
    return decision;
}

}  // namespace zephron::players
