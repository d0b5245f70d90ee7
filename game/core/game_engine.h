// The game of ten balls: presses, pitches, the flight tick by tick, the judgment, the
// count-up and the end of a game, with everything the main window shows kept in a view state.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "core/flight_cursor.h"
#include "core/game_plugins.h"
#include "core/game_state.h"
#include "core/menu_rules.h"
#include "core/pitch_draw.h"
#include "core/ports.h"
#include "core/random_source.h"
#include "core/ranking_entry.h"
#include "core/replay_record.h"
#include "core/ui_command.h"
#include "core/view_state.h"

namespace zephron::core {

enum class Key { Space, Return, F2, F3, F4, F10, Other };
enum class MouseButton { Left, Right };

// What the pitch-kind dialog of training chose: the pitch for level 0, or a level to draw from.
struct TrainingChoice {
    PitchRecord pitch;
    int level = 0;
    int seriousFlag = 0;
    int chanceBall = 0;
};

struct GameServices {
    TickTimer& timer;
    Scheduler& scheduler;
    SoundPlayer& sound;
    Prompter& prompter;
    RandomSource& random;
};

// The program title text: "ザルバト Ver" and the version (major "." minor revision).
std::string ProgramTitle();
// Status panel 5: "点数:", the score padded to four places, "点".
std::string ScorePanelText(int score);

class GameEngine {
  public:
    explicit GameEngine(GameServices services);

    // What the engine holds, read-only: the engine alone changes it, through its commands.
    const GameState& state() const { return s_; }
    const ViewState& view() const { return v_; }
    const ReplayRecord& replay() const { return replay_; }
    const RankingEntry& rankingEntry() const { return entry_; }
    // Where the ball is on its trajectory: the flight's one source of its working values.
    const FlightCursor& flight() const { return cursor_; }

    // Tests set up a state directly through this door; nothing in the program defines it.
    friend struct EngineTestAccess;

    // The plug-in points (game_plugins.h). The engine does not own what is plugged in, and an
    // empty point keeps the plain individual game: the visitor bats, nothing is kept.
    void setPlayerSource(PlayerSource* source) { players_ = source; }
    PlayerSource* playerSource() const { return players_; }
    void setPitchSource(PitchSource* source) { pitches_ = source; }
    void setStampSource(StampSource* source) { stamps_ = source; }
    void setSettingsKeeper(SettingsKeeper* keeper);
    // Listeners hear every event in the order they were added.
    void addListener(GameListener& listener);
    // Without an end-of-game point nothing ranks or records, and a new game follows each end.
    void setEndOfGame(EndOfGame* endOfGame) { endSteps_ = endOfGame; }
    // Keys and menus that open windows.
    void setCommandHandler(std::function<void(UiCommand)> handler) { commands_ = std::move(handler); }
    // The one notice that the view state changed (a new revision): the window that shows it
    // redraws from it, and every other window follows that window.
    void setViewChangedHandler(std::function<void()> handler) { viewChanged_ = std::move(handler); }
    Batter currentBatter() const;
    // The score a series game started from (the batter's handicap), 0 for other games, and
    // whether the game started from it (the score handicap of a series).
    int handicapStart() const { return handicapStart_; }
    bool scoreHandicapApplied() const { return handicapApplied_; }
    // Today's day number as the settings keeper gives it.
    std::int32_t today() const { return keeper_->today(); }

    // Commands (the functions below that return nothing) given while a listener is being told
    // wait until the engine has finished the step it is in, and then run in the order given.
    // The ones that answer (a bool, points) run at once and are not given from a listener.

    // The ball cannot be started while any hold is in place (a ranking window, a match being
    // agreed); the file and game menus follow.
    void holdInput(InputHold reason);
    void releaseInput(InputHold reason);
    bool inputHeldFor(InputHold reason) const { return (holds_ & holdBit(reason)) != 0; }

    // A ranking entry's game shown in replay mode: with its balls ready to replay when the
    // record holds a whole valid game, otherwise back to the individual game (false).
    bool EnterEntryReplay(const ReplayRecord& record, bool replayable);
    // A ranking entry's rank was clicked: its game is the one a replay would show.
    void MarkEntryReplay();
    // The ranking window closed: back to the level chosen in the menu when a replay was shown
    // or the window was opened from the menu.
    void LeaveEntryReplay(bool openedFromMenu);

    // The ranking step filled in the game's entry (name, score, date): the engine keeps it for
    // the repeat test of the next game.
    void storeRankedEntry(const RankingEntry& entry);

    // Original pitcher mode with the pitcher of the pitch source (name in UTF-8).
    void EnterOriginalPitcherMode(const std::string& pitcherName);
    // The next turn of a series (a part that takes over the games one player after another): the current
    // batter's game at `level`.
    void EnterSeriesTurn(int level);
    // The series is over or left: back to the individual game of the menu's level.
    void LeaveSeries();
    // A part runs the next game: the turn at its level with the part's hold released, or the
    // hold kept while nobody is up.
    void RunNextGame(const NextGame& next);

    // The main window loaded: the play field laid out and the timer tried once.
    void LoadWindow();

    // The game session.
    void ResetGame();
    void SelectLevel(int level);
    // Takes a ball that is winding up, flying or being counted off the field, belonging to no
    // game; true when there was one.
    bool AbandonBall();
    void Press();
    void OneBallReplay(int speed);
    // Throws one ball; `steps` are the recorded random steps of the replay modes.
    void PitchBall(PitchRecord pitch, const RandomSteps& steps);
    // Ball `ball` (1-10) of a LAN match: the next ball the player starts (ready, then pitch) is
    // `pitch` with these random steps, played like any ball but part of no game; when it is
    // settled `settled` gets the swing index as a replay records it (-1: no swing) and the points.
    // While it waits, the match's own hold on the input lets this one ball through. The ball list
    // shows the match's balls in their rows from its first ball until the match's hold is
    // released, which gives the game's list back; the score line goes back to the game's after
    // each match ball.
    void SetMatchBall(int ball, PitchRecord pitch, const RandomSteps& steps, bool chanceBall,
                      std::function<void(int swingIndex, int points)> settled);
    void ClearMatchBall();
    bool matchBallWaiting() const { return matchBall_.has_value(); }
    // The points of a recorded ball, nothing shown (`silentSim` while it runs, when asked).
    int SimulateBall(int speedType, int stopCount, int specialType, int swingMark, const RandomSteps& steps,
                     bool chanceBall, bool silent);

    // The tick procedure: dispatches by phase.
    void TickProc();

    // Keys and mouse of the main window, with its guards.
    void keyDown(Key key);
    void keyUp(Key key);
    void characterKey(char c);
    void mouseDown(MouseButton button);
    void mouseUp(MouseButton button);
    void setSlider(int value);
    int sliderValue() const { return slider_; }

    // Display settings (applied, not stored: storing is the settings file's business).
    void setBallSize(int size);      // 1-5
    void setBallColour(int colour);  // 1 白, 2 黒, 3 緑
    void setBackground(int background);
    void setComment(bool on);
    void setSoundOn(bool on);
    void setRecordResults(bool on);
    void setPanicMode(bool on);
    void setUnlockedLevels(const std::array<bool, 11>& unlocked);

    // Training: the pitch chosen in the dialog when the level is 0.
    void setTrainingPitch(PitchRecord pitch);
    void EnterTraining();
    // The pitch-kind dialog closed: training mode with its pitch, level and flags.
    void setTrainingChoice(const TrainingChoice& choice);
    // OK of the pitch-kind dialog: status panel 3 and lblLevel show `levelText`; panels 4 and 5 empty.
    void setTrainingLevelText(const std::string& levelText);

    // The title suffix of a mode.
    void setTitleSuffix(const std::string& suffix);

    // Replays (replay files and ranking entries).
    // Opens a replay file; false when it cannot be read at all (nothing changes then).
    bool OpenReplayFile(const std::string& path);
    // Saves the current record; asks before replacing a file. False when not written.
    bool SaveReplayFile(const std::string& path);
    bool ValidateReplay() const;
    void ShowReplay();
    // Play button n (1-10) of the per-ball lists, and the play-all switch.
    void PlayRecordedBall(int n);
    void TogglePlayAll();
    bool playAllRunning() const { return playAllRunning_; }
    // "終了" of the per-ball list: leave replay mode.
    void LeaveReplay();
    // The ranking window opened from the menu closes: its entry's record can no longer be
    // replayed or saved from the main window.
    void ForgetRecordedSwings();
    // The per-ball list window shown or hidden from the menu.
    void setDataWindowVisible(bool visible);

    // Whether a periodic tick is wanted now (for the shell's idle checks).
    bool tickRunning() const { return timerRunning_; }

  private:
    // The two phase flags change here and nowhere else.
    void setBallInPlay(BallInPlay phase) { s_.ballInPlay = phase; }
    void setTickPhase(TickPhase phase) { s_.tickPhase = phase; }

    // Pitch and windup.
    void windupFrame(int frame, PitchRecord pitch, int frequency);
    void releaseBall(const PitchRecord& pitch, int frequency);
    std::optional<TrajectoryResult> buildFlight(const PitchRecord& pitch,
                                                const std::optional<RandomSteps>& recorded);

    // The flight.
    void FlightTick();
    void runMover();
    void showBallAt(int index);
    void moverCommonTail();
    void SwingStep();
    void AdvanceHitTrail();
    void EndOfFlight();
    void LayOutFlight();
    void LayOutHitTrails();

    // Judgment, result and count-up.
    void JudgeSwing(float x);
    void kekka_shori();
    void CountUpTick();
    void AfterCountTick();
    void ShowFinalScore();
    void FinishGame();
    void PrepareBall();
    void writePanelFive();

    // Timers.
    void MMTimerStart(int period);
    void MMTimerStop();
    void startBlinker();
    void stopBlinker();
    void blink();

    // Replays.
    void setReplayControls(bool enabled);
    void showScoreBeforeRecordedBall(int ball, int start);
    void playAllTick();
    void clearRecordedSwings();

    // Helpers.
    bool inReplayModes() const { return s_.gameMode == ModeReplay || s_.gameMode == ModeOneBallReplay; }
    // Play is blocked, unless only the match holds it and its ball waits to be played.
    bool playBlockedNow() const {
        return s_.playBlocked == 1 && !(matchBall_ && holds_ == holdBit(InputHold::Match));
    }
    // The ball being played belongs to no game record (a training or a match ball).
    bool outsideGameRecord() const { return s_.gameMode == ModeTraining || matchBall_.has_value(); }
    bool inputGuardsOpen() const;
    int currentBall() const { return 11 - s_.ballsLeft; }
    void message(const std::string& text, const std::string& title = "",
                 MessageIcon icon = MessageIcon::None);
    void paintBalls(std::uint32_t colour);
    void hideAllBalls();
    // Every change ends here: the menus follow the state, and windows see a new revision.
    void touch() {
        v_.menus = MenusFor(s_, holds_ != 0);
        ++v_.revision;
        if (viewChanged_)
            viewChanged_();
    }

    // The plug-ins. Listeners are told through notify(); a command given meanwhile is queued
    // by waits() and run by runWaitingCommands() once the current step is over.
    void notify(const std::function<void(GameListener&)>& tell);
    bool waits(std::function<void()> command);
    void runWaitingCommands();
    GameFinished finishedGame() const;
    BallSettled settledBall() const;
    static std::uint32_t holdBit(InputHold reason) { return 1u << static_cast<int>(reason); }
    void runCommand(UiCommand command) {
        if (commands_)
            commands_(command);
    }

    GameServices io_;
    PlayerSource* players_ = nullptr;
    PitchSource* pitches_ = nullptr;
    StampSource* stamps_ = nullptr;
    SettingsKeeper* keeper_;
    EndOfGame* endSteps_ = nullptr;
    std::vector<GameListener*> listeners_;
    int notifying_ = 0;
    bool runningWaiting_ = false;
    std::deque<std::function<void()>> waiting_;
    std::function<void(UiCommand)> commands_;
    std::function<void()> viewChanged_;
    std::uint32_t holds_ = 0;
    int handicapStart_ = 0;
    bool handicapApplied_ = false;

    GameState s_;
    ViewState v_;
    ReplayRecord replay_;
    RankingEntry entry_;
    FlightCursor cursor_;

    // Tick timer (the multimedia timer's running flag and period).
    bool timerRunning_ = false;
    int timerPeriod_ = 0;
    bool inTick_ = false;

    Scheduler::Id blinker_ = 0;
    bool blinkerOn_ = false;
    bool blinkShown_ = false;
    Scheduler::Id endOfGame_ = 0;
    Scheduler::Id windup_ = 0;       // the next windup frame
    Scheduler::Id oneBallWait_ = 0;  // the pause before a one-ball replay throws

    int slider_ = 14;
    std::uint32_t chosenBallColour_ = colour::kWhite;
    int pitchFrequency_ = 0;
    int flightTick_ = 0;        // movers run in this flight
    int replaySwingTick_ = -1;  // the tick at which a replayed swing starts
    bool playAllRunning_ = false;
    int playAllCounter_ = 0;
    Scheduler::Id playAllTimer_ = 0;

    struct MatchBall {
        int ball = 1;
        PitchRecord pitch;
        RandomSteps steps;
        bool chanceBall = false;
        std::function<void(int, int)> settled;
        std::int16_t gameChanceBall = 0;  // the game's own, given back when the ball is over
    };
    std::optional<MatchBall> matchBall_;
    // The game's ball list and score line while a match's balls are shown in their place.
    struct GameLines {
        std::array<BallRowView, 10> rows;
        std::string tokuten;
        bool tokutenRed = false;
        bool tokutenBold = false;
    };
    std::optional<GameLines> gameLines_;
    void showGameScoreLine();
    void restoreGameLines();
};

}  // namespace zephron::core
