// What happened in a game, as values. A listener finds everything it needs in the value and never
// reads it back from the engine; the end of a game goes through the end-of-game steps, which
// answer with what they decided.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/pitch_record.h"
#include "core/ranking_entry.h"
#include "core/replay_record.h"

namespace zephron::core {

// The player at bat: the name written into records, the handicap, the player code (0 for the
// visitor "ビジター").
struct Batter {
    std::string name = "ビジター";
    int handicap = 0;
    int code = 0;
};

// Why the ball may not be started for now; each reason is held and released on its own (a
// series between turns and a match never release each other's hold).
enum class InputHold { Ranking = 0, Match = 1, Dialog = 2, Series = 3 };

// The first ball of an individual or series game was counted. `recording` tells whether the
// player's results are being recorded.
struct GameStarted {
    Batter batter;
    int level = 0;
    GameMode mode = ModeIndividual;
    bool recording = false;
};

// A ball was judged. `replayStep` is a replayed ball outside play-all: its controls are back.
struct BallJudged {
    int ball = 0;  // 1-10
    PitchRecord pitch;
    int points = 0;
    GameMode mode = ModeIndividual;
    bool replayStep = false;
};

// A ball's points were counted up into the score.
struct BallCounted {
    int score = 0;
    int ballsLeft = 0;
    GameMode mode = ModeIndividual;
};

// A ball ended and no other ball is in play.
struct BallSettled {
    PitchRecord pitch;
    int points = 0;
    int score = 0;
    int ballsLeft = 0;
    GameMode mode = ModeIndividual;
};

// A game ended. `score` is the final score with any start score in it; `startScore` is the score
// the game started from when `scoreHandicap` says it did. `date` is the engine's day number.
struct GameFinished {
    Batter batter;
    int level = 0;
    GameMode mode = ModeIndividual;
    int score = 0;
    int ballsLeft = 0;
    int startScore = 0;
    bool scoreHandicap = false;
    bool recording = false;
    ReplayRecord replay;
    RankingEntry entry;
    std::int32_t date = 0;
};

// A step that runs the next game itself: the level of the turn to start, or none while nobody is
// up; `hold` is its reason to keep the ball back until a turn starts.
struct NextGame {
    std::optional<int> level;
    InputHold hold = InputHold::Series;
};

// What one end-of-game step decided.
struct StepDecision {
    // The game's entry as the step named, scored and dated it (the engine keeps it for the
    // repeat test of the next game; later steps see it in the value).
    std::optional<RankingEntry> rankedEntry;
    // The step runs the next game, so the engine does not reset for a new one; `nextGame` is the
    // turn to start, when there is one.
    bool takesOverNextGame = false;
    std::optional<NextGame> nextGame;
};

}  // namespace zephron::core
