// The game of ten balls: presses, pitches, the flight tick by tick, the judgment, the
// count-up and the end of a game, with everything the main window shows kept in a view state.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/flight_cursor.h"
#include "core/game_hooks.h"
#include "core/game_state.h"
#include "core/pitch_draw.h"
#include "core/ports.h"
#include "core/random_source.h"
#include "core/ranking_entry.h"
#include "core/replay_record.h"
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
    GameHooks& hooks;
};

// The program title text: "ザルバト Ver" and the version (major "." minor revision).
std::string ProgramTitle();
// Status panel 5: "点数:", the score padded to four places, "点".
std::string ScorePanelText(int score);

class GameEngine {
  public:
    explicit GameEngine(GameServices services);

    GameState& state() { return s_; }
    const GameState& state() const { return s_; }
    const ViewState& view() const { return v_; }
    ReplayRecord& replay() { return replay_; }
    const ReplayRecord& replay() const { return replay_; }
    RankingEntry& rankingEntry() { return entry_; }

    // The main window loaded: the play field laid out and the timer tried once.
    void LoadWindow();

    // The game session.
    void ResetGame();
    void SelectLevel(int level);
    void Press();
    void OneBallReplay(int speed);
    // Throws one ball; `steps` are the recorded random steps of the replay modes.
    void PitchBall(PitchRecord pitch, const RandomSteps& steps);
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
    void setSoundOn(bool on) { s_.soundOn = on ? 1 : 0; }
    void setRecordResults(bool on) { s_.recordResults = on ? 1 : 0; }
    void setPanicMode(bool on) { s_.panicMode = on ? 1 : 0; }
    void setUnlockedLevels(const std::array<bool, 11>& unlocked);

    // Training: the pitch chosen in the dialog when the level is 0.
    void setTrainingPitch(PitchRecord pitch) { s_.pitch = pitch; }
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
    bool inputGuardsOpen() const;
    int currentBall() const { return 11 - s_.ballsLeft; }
    void message(const std::string& text, const std::string& title = "",
                 MessageIcon icon = MessageIcon::None);
    void paintBalls(std::uint32_t colour);
    void hideAllBalls();
    void touch() { ++v_.revision; }

    GameServices io_;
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

    int slider_ = 14;
    std::uint32_t chosenBallColour_ = colour::kWhite;
    int pitchFrequency_ = 0;
    int flightTick_ = 0;        // movers run in this flight
    int replaySwingTick_ = -1;  // the tick at which a replayed swing starts
    bool playAllRunning_ = false;
    int playAllCounter_ = 0;
    Scheduler::Id playAllTimer_ = 0;
};

}  // namespace zephron::core
