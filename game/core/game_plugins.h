// The narrow points where the parts of the program plug into the game engine. Each part
// registers only what it provides; an empty point keeps the plain individual game.
//
//   who bats        PlayerSource      the chosen player; the pennant swaps in each turn's player
//   which pitcher   PitchSource       an original pitcher's tables in original pitcher mode
//   game events     GameObserver      start, each counted ball, the end, in a fixed order
//   authorship      StampSource       the author stamp of a finished game
//   kept settings   SettingsKeeper    restart rules, unlocked levels, the replay path, today
//   window commands GameEngine's UiCommand handler (keys and menus that open windows)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/binary_io.h"
#include "core/pitch_draw.h"
#include "core/simulate.h"

namespace zephron::core {

class GameEngine;

// The player at bat: the name written into records, the handicap, the player code (0 for the
// visitor "ビジター").
struct Batter {
    std::string name = "ビジター";
    int handicap = 0;
    int code = 0;
};

class PlayerSource {
  public:
    virtual ~PlayerSource() = default;
    virtual Batter currentBatter() = 0;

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

// The order in which observers hear of a finished game: the ranking first, then the personal
// records, then the league; others after them.
enum class ObserverOrder { Ranking = 0, Records = 1, Pennant = 2, Other = 3 };

// Events of a game as the engine runs it. The engine is passed read-only: an observer that
// wants the game to change sends the engine a command.
class GameObserver {
  public:
    virtual ~GameObserver() = default;

    // The first ball of an individual or pennant game was thrown with recording on.
    virtual void gameStarted(const GameEngine& /*engine*/) {}
    // A ball's points were counted up (the pennant's live ranking follows here).
    virtual void ballCounted(const GameEngine& /*engine*/) {}
    // A ball ended and no other ball is in play: a moment to present what waited for it
    // (a match request that arrived during the ball).
    virtual void ballSettled(const GameEngine& /*engine*/) {}
    // A replayed ball was settled outside play-all.
    virtual void replayBallSettled(const GameEngine& /*engine*/) {}

    // The game is the one last ranked again (a repeat): every observer is asked, any may say so.
    virtual bool isRepeatOfLastRanked(const GameEngine& /*engine*/) { return false; }
    // A repeated game is dropped; nothing was ranked or recorded.
    virtual void gameDropped(const GameEngine& /*engine*/) {}
    // The game ended and counts: ranking, then records, then the league.
    virtual void gameFinished(const GameEngine& /*engine*/) {}
    // True when this observer runs the next game itself (the league's next turn); otherwise
    // the engine resets for a new game.
    virtual bool takesOverNextGame(const GameEngine& /*engine*/) { return false; }

    // A league game may start from a handicap score; nullopt leaves the score at zero.
    virtual std::optional<int> startScore(const GameEngine& /*engine*/) { return std::nullopt; }
};

}  // namespace zephron::core
