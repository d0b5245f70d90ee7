// The narrow points where the parts of the program plug into the game engine. Each part
// registers only what it provides; an empty point keeps the plain individual game.
//
//   who bats        PlayerSource      the chosen player; a series swaps in each turn's player
//   which pitcher   PitchSource       an original pitcher's tables in original pitcher mode
//   game events     GameListener      values of what happened: start, each ball, the end
//   end of a game   EndOfGame         the steps that rank, record and run the next game
//   authorship      StampSource       the author stamp of a finished game
//   kept settings   SettingsKeeper    restart rules, unlocked levels, the replay path, today
//   window commands GameEngine's UiCommand handler (keys and menus that open windows)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/binary_io.h"
#include "core/game_events.h"
#include "core/pitch_draw.h"
#include "core/simulate.h"

namespace zephron::core {

class PlayerSource {
  public:
    virtual ~PlayerSource() = default;
    virtual Batter currentBatter() = 0;
    // The score the batter's game starts from (a series' score handicap), asked when the first
    // ball of a series game is made ready; nullopt leaves the score at zero.
    virtual std::optional<int> startScore() { return std::nullopt; }

    // A replay shows the player it recorded: keep the current one, show the recorded name and
    // handicap, restore the kept one afterwards (false when its face picture cannot be loaded).
    virtual void keepCurrentPlayer() {}
    virtual void showRecordedPlayer(const std::string& /*nameUtf8*/, int /*handicap*/) {}
    virtual bool restoreKeptPlayer() { return true; }
};

class PitchSource {
  public:
    virtual ~PitchSource() = default;
    // The tables of the current original pitcher; nullopt when none is loaded.
    virtual std::optional<PitcherPercentages> pitcherTables() = 0;
    // Record 2 of a replay file: the pitcher a game was played against.
    virtual std::optional<Bytes> currentPitcherRecord() { return std::nullopt; }
    virtual void pitcherRecordLoaded(const Bytes& /*record*/) {}
};

class StampSource {
  public:
    virtual ~StampSource() = default;
    // The author stamp of a finished game; -1 means no author.
    virtual double userStamp(int score, std::int32_t date) = 0;
};

// What the engine keeps in the settings file, and the date it stamps on a game.
class SettingsKeeper {
  public:
    virtual ~SettingsKeeper() = default;
    // Restart thresholds of a level when its restart option is on.
    virtual std::optional<RestartThresholds> restartRule(int /*level*/) { return std::nullopt; }
    // A level became playable.
    virtual void levelUnlocked(const UnlockRule& /*rule*/) {}
    // The replay file last opened or saved.
    virtual void replayPathUsed(const std::string& /*path*/) {}
    // Today's day number (days since 30 December 1899).
    virtual std::int32_t today();
};

// Hears what happened in a game, as values (game_events.h). A command a listener gives the
// engine while it is told waits until the engine has finished the step it is in (the tick, or
// the end of the game), and runs then, in the order given.
class GameListener {
  public:
    virtual ~GameListener() = default;
    virtual void gameStarted(const GameStarted& /*game*/) {}
    virtual void ballJudged(const BallJudged& /*ball*/) {}
    virtual void ballCounted(const BallCounted& /*ball*/) {}
    virtual void ballSettled(const BallSettled& /*ball*/) {}
    // After the end-of-game steps: the value holds the entry as they ranked it.
    virtual void gameFinished(const GameFinished& /*game*/) {}
    // The game was the one last ranked again: nothing was ranked or recorded.
    virtual void gameDropped(const GameFinished& /*game*/) {}
};

// One step of the end of a game (the program runs the ranking, then the personal records, then
// a series that takes over the next game). A step takes the finished game and answers with what
// it decided; it gives the engine no commands of its own.
class EndOfGameStep {
  public:
    virtual ~EndOfGameStep() = default;
    // Whether the game is the one last ranked again; every step is asked, any may say so.
    virtual bool isRepeat(const GameFinished& /*game*/) { return false; }
    // A repeat is dropped; a step may still run the next game.
    virtual StepDecision dropped(const GameFinished& /*game*/) { return {}; }
    virtual StepDecision finished(const GameFinished& game) = 0;
};

// What the end of a game came to, as the engine needs it.
struct EndOfGameOutcome {
    bool repeat = false;
    bool nextGameTakenOver = false;
};

// The engine hands a finished game to this one point and goes on by its answer.
class EndOfGame {
  public:
    virtual ~EndOfGame() = default;
    virtual EndOfGameOutcome gameOver(const GameFinished& game) = 0;
};

}  // namespace zephron::core
