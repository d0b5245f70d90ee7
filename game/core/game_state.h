// The one game state of a run, owned by the game core.
#pragma once

#include <array>
#include <cstdint>

#include "core/pitch_record.h"
#include "core/trajectory.h"

namespace zephron::core {

// Where the ball is in its cycle; the values are those the game has always stored.
enum class BallInPlay : std::int16_t {
    None = 0,        // no ball: the next press gets ready or pitches
    Pitching = 1,    // a pitch was asked for and has not settled
    GameEnding = 2,  // the tenth ball settled; the game is being closed
};

// What the tick is doing; the timer runs only while it is not Idle.
enum class TickPhase : std::int16_t {
    Idle = 0,
    Flying = 1,
    CountingUp = 2,
};

struct GameState {
    std::int16_t gameMode = ModeIndividual;
    std::int16_t savedMode = ModeIndividual;
    std::int16_t level = 1;
    std::int16_t ballsLeft = 10;
    std::int16_t score = 0;
    std::int16_t ballPoints = 0;
    std::int16_t chanceBall = 0;
    std::int16_t gameOver = 0;
    std::int16_t seriousFlag = 0;
    BallInPlay ballInPlay = BallInPlay::None;  // changed only by GameEngine::setBallInPlay
    std::int16_t batterReady = 0;
    std::int16_t swung = 0;
    std::int16_t inputHeld = 0;
    std::int16_t inputEnabled = 1;
    std::int16_t playBlocked = 0;
    std::int16_t restartOff = 0;
    TickPhase tickPhase = TickPhase::Idle;  // changed only by GameEngine::setTickPhase
    std::int16_t windingUp = 0;
    std::int32_t tickPeriod = 14;
    std::int32_t fastTickPeriod = 5;

    PitchRecord pitch;               // the pitch being thrown
    PitchRecord drawnPitch;          // the result of the last draw
    std::int16_t flightSpecial = 0;  // the special type the flight uses

    Trajectory trajectory{};
    std::int16_t shownIndex = 0;
    std::int16_t swingIndex = -1;
    std::int16_t turnIndex = -1;
    std::int16_t warpTarget = 0;
    std::int16_t batterFrame = 0;
    std::int16_t pitcherFrame = 0;
    std::int16_t hitTrailIndex = 0;
    std::int16_t timingCode = 0;
    std::int16_t countUpStep = 0;
    std::int16_t intSndPitch = 0;

    std::int16_t soundOn = 1;
    std::int16_t commentOn = 1;
    std::int16_t recordResults = 1;
    std::int16_t panicMode = 0;
    std::int16_t backgroundColour = 1;  // 1 水色, 2 黒, 3 白
    std::int16_t ballSize = 0;
    std::int32_t ballColour = 0;

    std::int16_t silentSim = 0;
    std::int16_t replaySound = 0;
    std::array<bool, 11> unlockedLevels{false, true,  true,  true,  true, true,
                                        false, false, false, false, false};
    std::int16_t menuLevel = 1;

    // What the rules allow now; the menus are drawn from it (MenusFor).
    struct Allowed {
        bool oneBallReplay = false;   // a ball of this game can be thrown again (F2-F4)
        bool saveReplay = false;      // the game's record is complete and can be saved
        bool resultsChoice = true;    // no game under way: the results options may change
        bool perBallList = true;      // 配球リスト may be shown
        bool originalPitcher = true;  // original pitcher mode may be entered (not in a series)
        bool replayShown = false;     // a replay holds the file and game menus
    } allowed;
};

}  // namespace zephron::core
