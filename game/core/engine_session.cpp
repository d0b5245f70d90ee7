// The game session: start and reset, the presses, preparing a ball, the end of a game,
// the one-ball replay and the window timers.
#include <algorithm>
#include <cstdlib>

#include "core/game_engine.h"
#include "core/pitch_tables.h"
#include "core/sjis.h"

namespace zephron::core {
namespace {

// ProgramTitle joins the minor and revision numbers without a dot between them, giving "1.00".
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 0;
// Normal window width; the wide one is used for training.
constexpr int kNormalWidth = 9570;
constexpr int kWideWidth = 10545;
// Chance-ball blink interval, the wait before FinishGame, and the wait before a one-ball replay
// throws.
constexpr int kBlinkMs = 300;
constexpr int kEndOfGameMs = 500;
constexpr int kOneBallReplayWaitMs = 500;

std::string levelText(int level) {
    return "レベル:" + std::to_string(level);
}

// The name as the record stores it: Shift-JIS, cut at a character boundary, padded to 10 bytes.
std::string recordName(const std::string& utf8) {
    std::string bytes = sjis::fromUtf8(utf8);
    // prefixLength gives a byte count of at most 10 that doesn't split a character; a shorter name
    // is then padded with spaces up to 10 bytes.
    bytes.resize(sjis::prefixLength(bytes, 10));
    bytes.resize(10, ' ');
    return bytes;
}

}  // namespace

std::string ProgramTitle() {
    return "ザルバト Ver" + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
           std::to_string(kVersionRevision);
}

// Passing null installs the plain keeper, so keeper_ is set before any other method uses it.
GameEngine::GameEngine(GameServices services) : io_(services) {
    setSettingsKeeper(nullptr);
    replay_.clearBalls();
    v_.panels[1] = "ｽﾍﾟｰｽｷｰ or ﾘﾀｰﾝｷｰでｹﾞｰﾑｽﾀｰﾄ";
    v_.title = ProgramTitle() + " ＜個人戦モード＞";
    LayOutHitTrails();
}

// Sets the starting width and tick periods: 14 for the flight timer and 5 for the fast one.
void GameEngine::LoadWindow() {
    if (waits([this] { LoadWindow(); }))
        return;
    v_.windowWidth = kNormalWidth;
    slider_ = 14;
    s_.tickPeriod = 14;
    s_.fastTickPeriod = 5;
    hideAllBalls();
    paintBalls(chosenBallColour_);
    v_.zoomPanelVisible = false;
    v_.title = ProgramTitle() + " ＜個人戦モード＞";
    v_.data.width = 5880;
    v_.data.replayButtonsEnabled = false;
    LayOutHitTrails();
    v_.batterFrame = 0;
    v_.pitcherFrame = 0;
    // Started and stopped at once, so a system without the timer says so at start-up.
    MMTimerStart(s_.tickPeriod);
    MMTimerStop();
    touch();
}

// Starts a new 10-ball game in the current mode. Replay mode keeps its caption, width and tick
// periods. Training turns back into individual mode, while series and original-pitcher modes stay
// as they are.
void GameEngine::ResetGame() {
    if (waits([this] { ResetGame(); }))
        return;
    s_.ballsLeft = 10;
    s_.score = 0;
    s_.seriousFlag = 0;
    if (s_.gameMode != ModeReplay) {
        v_.data.caption = "配球リスト";  // a replay's score in the caption ends with the replay
        v_.windowWidth = kNormalWidth;
        slider_ = 14;
        s_.tickPeriod = 14;
        s_.fastTickPeriod = 5;
    }
    s_.allowed.resultsChoice = true;
    if (s_.gameMode == ModeIndividual || s_.gameMode == ModeTraining) {
        s_.gameMode = ModeIndividual;
        v_.title = ProgramTitle() + " ＜個人戦モード＞";
        v_.pitcherNameVisible = false;
        v_.data.width = 5880;
        v_.data.replayButtonsEnabled = false;
    }
    s_.gameOver = 0;
    s_.batterReady = 0;
    s_.chanceBall = 0;
    s_.restartOff = 0;
    s_.inputEnabled = 1;
    v_.restartVisible = false;
    paintBalls(chosenBallColour_);
    v_.zoomPanelVisible = false;
    s_.allowed.perBallList = true;
    stopBlinker();
    v_.panels[3] = levelText(s_.level);
    v_.level = v_.panels[3];
    v_.panels[4] = "残り:10球";
    v_.panels[5] = "点数:   0点";
    touch();
}

// Stops a ball that is on its way: winding up, in a flight or count-up tick phase, being pitched,
// or waiting to be thrown by a one-ball replay. Otherwise it returns false and changes nothing.
// Both scheduled timers are cancelled and the tick timer stopped, so no later callback can settle
// the ball, and a one-ball replay goes back to the mode it saved.
bool GameEngine::AbandonBall() {
    const bool onItsWay = s_.windingUp == 1 || s_.tickPhase != TickPhase::Idle ||
                          s_.ballInPlay == BallInPlay::Pitching || oneBallWait_ != 0;
    if (!onItsWay)
        return false;
    io_.scheduler.cancel(windup_);
    io_.scheduler.cancel(oneBallWait_);
    windup_ = 0;
    oneBallWait_ = 0;
    MMTimerStop();
    s_.windingUp = 0;
    setTickPhase(TickPhase::Idle);
    setBallInPlay(BallInPlay::None);
    s_.swung = 0;
    s_.batterReady = 0;
    s_.batterFrame = 0;
    s_.pitcherFrame = 0;
    v_.batterFrame = 0;
    v_.pitcherFrame = 0;
    hideAllBalls();
    v_.panels[1].clear();
    v_.panels[2].clear();
    if (s_.gameMode == ModeOneBallReplay) {
        s_.gameMode = s_.savedMode;
        s_.inputEnabled = 1;
        s_.replaySound = 0;
        s_.allowed.oneBallReplay = true;
    }
    touch();
    return true;
}

void GameEngine::SelectLevel(int level) {
    if (waits([this, level] { SelectLevel(level); }))
        return;
    // A ball still on its way (a training ball when "1" is pressed, or any ball when a level is
    // chosen from the menu) would otherwise be settled as the first ball of the new game, in a
    // game record that was never started for it.
    AbandonBall();
    // Series mode is kept; replay and original-pitcher games fall back to individual.
    if (s_.gameMode == ModeReplay || s_.gameMode == ModeOriginalPitcher)
        s_.gameMode = ModeIndividual;
    s_.allowed.replayShown = false;
    s_.level = static_cast<std::int16_t>(level);
    s_.menuLevel = static_cast<std::int16_t>(level);
    v_.tokuten.clear();
    v_.comment.clear();
    v_.commentFaceVisible = false;
    v_.balloonVisible = false;
    ResetGame();
}

// The first press readies the batter, the second throws, and a press during the throw is the
// swing. Presses are ignored while one is held, while points count up, during the windup, with
// input off, while the game ends, or while play is blocked.
void GameEngine::Press() {
    if (waits([this] { Press(); }))
        return;
    if (s_.inputHeld == 1 || s_.tickPhase == TickPhase::CountingUp || s_.windingUp == 1 ||
        s_.inputEnabled == 0 || s_.ballInPlay == BallInPlay::GameEnding || playBlockedNow()) {
        return;
    }
    s_.inputHeld = 1;
    if (s_.ballInPlay == BallInPlay::Pitching) {
        s_.swung = 1;
        return;
    }
    // A finished game left standing (after a one-ball replay of its tenth ball) throws no
    // eleventh ball: the press starts a new game.
    if (s_.ballsLeft <= 0 && !outsideGameRecord())
        ResetGame();
    if (s_.batterReady == 1) {
        setBallInPlay(BallInPlay::Pitching);
        s_.swung = 0;
        v_.batterFrame = 0;
        // Outside replay modes and match balls these steps are not used, because buildFlight draws
        // its own.
        PitchBall(s_.pitch, RandomSteps{0, 0, 0, 0});
    } else {
        PrepareBall();
        s_.batterReady = 1;
        v_.batterFrame = 0;
    }
    touch();
}

// Readies the batter for the next ball. It decides seriousness and the chance-ball display, and
// for the first ball of a game it clears the lines and starts a new record.
void GameEngine::PrepareBall() {
    const bool seriousLevels = s_.level == 9 || s_.level == 10;
    // On levels 9 and 10 seriousness is drawn for each ball from the previous ball's points, and a
    // chance ball is always serious.
    if ((s_.gameMode == ModeIndividual || s_.gameMode == ModeSeries) && seriousLevels) {
        // The first ball clears the last game's points so that they don't feed the draw.
        if (s_.ballsLeft == 10)
            s_.ballPoints = 0;
        s_.seriousFlag =
            static_cast<std::int16_t>(s_.chanceBall == 1 ? 1 : DecideSerious(io_.random, s_.ballPoints));
    }
    v_.honkiVisible = s_.seriousFlag == 1;
    v_.panels[1] = "いくぜっ！";
    v_.panels[2].clear();
    // The blinker keeps the label changing; stopping it leaves whatever text the label last
    // showed.
    if (s_.ballsLeft == 1 || s_.chanceBall == 1) {
        v_.tokutenBold = true;
        v_.tokutenRed = true;
        v_.tokuten = "チャンスボール！";
        startBlinker();
    } else {
        v_.tokutenBold = false;
        v_.tokutenRed = false;
        stopBlinker();
    }
    v_.comment.clear();
    v_.commentVisible = false;
    v_.balloonVisible = false;
    v_.commentFaceVisible = false;
    if (s_.gameMode == ModeTraining)
        v_.zoomBarX = 0;

    // A match ball starts no game: the game's lines and record wait aside as they are.
    if (s_.ballsLeft == 10 && s_.gameMode != ModeReplay && !matchBall_) {
        for (auto& row : v_.rows)
            row = BallRowView{};
        v_.tokuten.clear();
        if (s_.gameMode != ModeTraining) {
            v_.panels[4] = "残り:10球";
            v_.panels[5] = "点数:   0点";
        }
        // The handicap is reset for every game and set again only in a series.
        handicapStart_ = 0;
        handicapApplied_ = false;
        if (s_.gameMode == ModeSeries) {
            // A series with the score handicap on starts the batter from the handicap.
            const std::optional<int> start = players_ != nullptr ? players_->startScore() : std::nullopt;
            if (start) {
                handicapApplied_ = true;
                handicapStart_ = *start;
                s_.score = static_cast<std::int16_t>(*start);
                if (*start != 0)
                    message("ハンデが" + std::to_string(*start) + "点つきます", "ペナントモード");
                writePanelFive();
            }
        }
        // A one-ball replay keeps the game's record, since it replays from it.
        if (s_.gameMode != ModeOneBallReplay) {
            replay_.playerName = recordName(currentBatter().name);
            replay_.startScore = s_.score;
            // finalScore stays unfinished until FinishGame writes it; saving comes back only at
            // the end of the game, and one-ball replay after the first ball is counted.
            replay_.finalScore = kScoreNotFinished;
            replay_.levelCode = LevelCodeFor(s_.level);
            replay_.clearBalls();
            entry_ = RankingEntry{};
            s_.allowed.oneBallReplay = false;
            s_.allowed.saveReplay = false;
        }
    }
    v_.pitcherFrame = 0;
    touch();
}

// Runs after each count-up. A finished game waits 500 ms in the GameEnding state and then runs
// FinishGame, and any earlier pending end is cancelled so that it runs once. Otherwise a one-ball
// replay returns to its saved mode and the normal tick periods, and listeners hear the ball
// settled.
void GameEngine::AfterCountTick() {
    if (s_.tickPhase != TickPhase::CountingUp && s_.gameOver == 1) {
        setBallInPlay(BallInPlay::GameEnding);
        io_.scheduler.cancel(endOfGame_);
        endOfGame_ = io_.scheduler.after(kEndOfGameMs, [this] {
            endOfGame_ = 0;
            FinishGame();
        });
        return;
    }
    if (s_.gameMode == ModeOneBallReplay) {
        s_.gameMode = s_.savedMode;
        s_.inputEnabled = 1;
        s_.replaySound = 0;
        s_.tickPeriod = 14;
        s_.fastTickPeriod = 5;
    }
    s_.allowed.oneBallReplay = true;
    setBallInPlay(BallInPlay::None);
    notify([this](GameListener& l) { l.ballSettled(settledBall()); });
}

void GameEngine::ShowFinalScore() {
    if (s_.gameMode == ModeTraining)
        return;
    v_.tokutenRed = false;
    v_.tokutenBold = false;
    v_.tokuten = "得点は" + std::to_string(s_.score) + "点でした";
    touch();
}

// With a handicap of 20 and a full score of 95, unlocks and the author stamp use 75, and then the
// score and the record's finalScore go back to 95.
void GameEngine::FinishGame() {
    // A series game with the score handicap counts for unlocks and its record without it.
    const bool seriesHandicap = s_.gameMode == ModeSeries && handicapApplied_;
    const std::int16_t fullScore = s_.score;
    if (seriesHandicap)
        s_.score = static_cast<std::int16_t>(s_.score - handicapStart_);

    if (s_.gameMode != ModeReplay) {
        for (const UnlockRule* rule : ApplyUnlocks(s_.level, s_.score, s_.unlockedLevels)) {
            keeper_->levelUnlocked(*rule);
            io_.prompter.ask({kUnlockTitle, rule->message, MessageIcon::None, MessageButtons::Ok});
        }
    }
    replay_.finalScore = s_.score;
    if (s_.gameMode != ModeReplay) {
        replay_.gameDate = keeper_->today();
        replay_.authorStamp =
            stamps_ != nullptr ? stamps_->userStamp(replay_.finalScore, replay_.gameDate) : -1;
        // A game the restart rule ended early has unthrown balls, which no replay can play.
        s_.allowed.saveReplay = s_.ballsLeft == 0;
    }
    if (seriesHandicap) {
        s_.score = fullScore;
        replay_.finalScore = fullScore;
    }
    // The end-of-game steps rank, record and may run the next game; listeners then hear the game
    // with the entry as the ranking named it.
    GameFinished game = finishedGame();
    // With no end steps the default outcome applies.
    const EndOfGameOutcome outcome = endSteps_ != nullptr ? endSteps_->gameOver(game) : EndOfGameOutcome{};
    // entry_ is read again after gameOver because the end steps can store a ranked entry.
    game.entry = entry_;
    // A repeated game is dropped without a reset, and listeners hear gameDropped.
    if (outcome.repeat) {
        setBallInPlay(BallInPlay::None);
        touch();
        notify([&game](GameListener& l) { l.gameDropped(game); });
        return;
    }
    // When the next game was taken over it is already set up, and a reset here would wipe it.
    if (!outcome.nextGameTakenOver)
        ResetGame();
    setBallInPlay(BallInPlay::None);
    touch();
    notify([&game](GameListener& l) { l.gameFinished(game); });
}

// Snapshot of the game for the end steps and the listeners, dated by the keeper.
GameFinished GameEngine::finishedGame() const {
    GameFinished game;
    game.batter = currentBatter();
    game.level = s_.level;
    game.mode = static_cast<GameMode>(s_.gameMode);
    game.score = s_.score;
    game.ballsLeft = s_.ballsLeft;
    game.startScore = handicapStart_;
    game.scoreHandicap = handicapApplied_;
    game.recording = s_.recordResults == 1;
    game.replay = replay_;
    game.entry = entry_;
    game.date = keeper_->today();
    return game;
}

BallSettled GameEngine::settledBall() const {
    return {s_.pitch, s_.ballPoints, s_.score, s_.ballsLeft, static_cast<GameMode>(s_.gameMode)};
}

// Replays the last ball thrown in the current game from its record, at speed 0 to 2. With 7 balls
// left, three have been thrown: b = 7, ballsLeft becomes 8 and k = 3. With 10 left, as after a
// finished game was reset, k = 10 and one ball is left, so it is a chance ball.
void GameEngine::OneBallReplay(int speed) {
    if (waits([this, speed] { OneBallReplay(speed); }))
        return;
    s_.inputEnabled = 0;
    s_.replaySound = 1;
    // savedMode keeps the mode from before the first one-ball replay, so repeated replays still
    // return there.
    if (s_.gameMode != ModeOneBallReplay)
        s_.savedMode = s_.gameMode;
    s_.gameMode = ModeOneBallReplay;

    const int b = s_.ballsLeft == 10 ? 0 : s_.ballsLeft;
    s_.ballsLeft = static_cast<std::int16_t>(b + 1);
    const int k = 10 - b;

    // A series game with a handicap recomputes its score from the recorded start score.
    const bool handicap = s_.savedMode == ModeSeries && handicapApplied_;
    showScoreBeforeRecordedBall(k, handicap ? replay_.startScore : 0);

    s_.chanceBall = s_.ballsLeft == 1 ? 1 : 0;
    const int speedType = SpeedCodeToType(replay_.speedCode[k]);
    s_.pitch.speedType = static_cast<std::int16_t>(speedType);
    s_.seriousFlag = isSeriousType(speedType) ? 1 : 0;
    PrepareBall();
    v_.batterFrame = 0;
    touch();
    oneBallWait_ = io_.scheduler.after(kOneBallReplayWaitMs, [this, k, speed] {
        oneBallWait_ = 0;
        s_.swung = 0;
        s_.pitch = {static_cast<std::int16_t>(SpeedCodeToType(replay_.speedCode[k])),
                    static_cast<std::int16_t>(replay_.stopCode[k] - '0'),
                    static_cast<std::int16_t>(replay_.specialCode[k] - '0')};
        // Flight and fast tick periods for speeds 0, 1 and 2; any other speed uses the first pair,
        // and AfterCountTick restores that pair.
        static constexpr int kPeriods[3][2] = {{14, 5}, {42, 14}, {99, 33}};
        const int s = speed >= 0 && speed <= 2 ? speed : 0;
        s_.tickPeriod = kPeriods[s][0];
        s_.fastTickPeriod = kPeriods[s][1];
        setBallInPlay(BallInPlay::Pitching);
        PitchBall(s_.pitch, replay_.stepsOf(k));
    });
}

// Scores one ball without a flight. silent sets silentSim for the call only, and the ball's chance
// flag, cursor index, points and timing code are left in the state.
int GameEngine::SimulateBall(int speedType, int stopCount, int specialType, int swingMark,
                             const RandomSteps& steps, bool chanceBall, bool silent) {
    if (silent)
        s_.silentSim = 1;
    const SimulatedBall ball =
        core::SimulateBall(speedType, stopCount, specialType, swingMark, steps, chanceBall);
    if (ball.unknownSpeedType)
        message("球種エラー");
    s_.chanceBall = chanceBall ? 1 : 0;
    cursor_.ballIndex = swingMark;
    s_.ballPoints = static_cast<std::int16_t>(ball.points);
    s_.timingCode = static_cast<std::int16_t>(ball.timingCode);
    if (silent)
        s_.silentSim = 0;
    return ball.points;
}

// Sets the ball that a match throws next, with its number clamped to 1 to 10. The game's own
// chance flag is taken from a match ball already set, so chained match balls keep it. The game's
// lines are saved only once and the rows emptied.
void GameEngine::SetMatchBall(int ball, PitchRecord pitch, const RandomSteps& steps, bool chanceBall,
                              std::function<void(int swingIndex, int points)> settled) {
    ball = std::clamp(ball, 1, 10);
    const std::int16_t gameChance = matchBall_ ? matchBall_->gameChanceBall : s_.chanceBall;
    matchBall_ = MatchBall{ball, pitch, steps, chanceBall, std::move(settled), gameChance};
    if (!gameLines_) {
        gameLines_ = GameLines{v_.rows, v_.tokuten, v_.tokutenRed, v_.tokutenBold};
        v_.rows = {};
    }
    s_.chanceBall = chanceBall ? 1 : 0;
    s_.batterReady = 0;
    v_.panels[1] = "対戦 " + std::to_string(ball) + "球目：ｽﾍﾟｰｽｷｰ or ﾘﾀｰﾝｷｰでｽﾀｰﾄ";
    touch();
}

// The blinker is stopped first so that it can't overwrite the restored label.
void GameEngine::showGameScoreLine() {
    if (!gameLines_)
        return;
    stopBlinker();
    v_.tokuten = gameLines_->tokuten;
    v_.tokutenRed = gameLines_->tokutenRed;
    v_.tokutenBold = gameLines_->tokutenBold;
}

// Does nothing when no lines were saved; otherwise it gives back both the label and the rows and
// drops the saved copy.
void GameEngine::restoreGameLines() {
    if (!gameLines_)
        return;
    showGameScoreLine();
    v_.rows = gameLines_->rows;
    gameLines_.reset();
    touch();
}

// Gives back only the game's chance flag; the lines are restored separately.
void GameEngine::ClearMatchBall() {
    if (matchBall_)
        s_.chanceBall = matchBall_->gameChanceBall;
    matchBall_.reset();
    touch();
}

// The mode itself is set by setTrainingChoice, and the pitch is zeroed only when coming from
// another mode.
void GameEngine::EnterTraining() {
    if (waits([this] { EnterTraining(); }))
        return;
    if (s_.gameMode != ModeTraining)
        s_.pitch = PitchRecord{0, 0, 0};
    v_.windowWidth = kWideWidth;
    v_.title = ProgramTitle() + " ＜特訓モード＞";
    v_.data.width = 5880;
    v_.data.replayButtonsEnabled = false;
    v_.data.visible = false;
    s_.chanceBall = 0;
    s_.ballsLeft = 10;
    s_.seriousFlag = 0;
    v_.zoomPanelVisible = true;
    s_.allowed.perBallList = false;
    stopBlinker();
    v_.tokuten.clear();
    v_.comment.clear();
    touch();
}

void GameEngine::setTrainingChoice(const TrainingChoice& choice) {
    if (waits([this, choice] { setTrainingChoice(choice); }))
        return;
    s_.gameMode = ModeTraining;
    s_.pitch = choice.pitch;
    s_.level = static_cast<std::int16_t>(choice.level);
    s_.seriousFlag = static_cast<std::int16_t>(choice.seriousFlag);
    s_.chanceBall = static_cast<std::int16_t>(choice.chanceBall);
    touch();
}

void GameEngine::setTrainingLevelText(const std::string& levelText) {
    if (waits([this, levelText] { setTrainingLevelText(levelText); }))
        return;
    v_.panels[3] = levelText;
    v_.level = levelText;
    v_.panels[4].clear();
    v_.panels[5].clear();
    touch();
}

void GameEngine::setTitleSuffix(const std::string& suffix) {
    if (waits([this, suffix] { setTitleSuffix(suffix); }))
        return;
    v_.title = ProgramTitle() + suffix;
    touch();
}

std::string ScorePanelText(int score) {
    // Pads so that scores up to four digits line up: 7 gets three spaces, 250 one, and 1000 or
    // more none; negative scores count as under 10 and get three spaces.
    const char* pad = score < 10 ? "   " : score < 100 ? "  " : score < 1000 ? " " : "";
    return std::string("点数:") + pad + std::to_string(score) + "点";
}

void GameEngine::writePanelFive() {
    v_.panels[5] = ScorePanelText(s_.score);
}

// Timer1, the chance-ball blinker: the label alternates between empty and the caption.
void GameEngine::startBlinker() {
    // Does nothing while already running; the label starts shown.
    if (blinkerOn_)
        return;
    blinkerOn_ = true;
    blinkShown_ = true;
    blinker_ = io_.scheduler.after(kBlinkMs, [this] { blink(); });
}

void GameEngine::stopBlinker() {
    if (!blinkerOn_)
        return;
    blinkerOn_ = false;
    io_.scheduler.cancel(blinker_);
}

void GameEngine::blink() {
    // Ignores a callback that arrives after the blinker was stopped.
    if (!blinkerOn_)
        return;
    blinkShown_ = !blinkShown_;
    v_.tokuten = blinkShown_ ? "チャンスボール！" : "";
    touch();
    blinker_ = io_.scheduler.after(kBlinkMs, [this] { blink(); });
}

void GameEngine::MMTimerStart(int period) {
    // Does nothing while the timer runs, so a new period applies only after a stop; the period is
    // clamped to the timer's range.
    if (timerRunning_)
        return;
    const int clamped = std::clamp(period, io_.timer.minPeriod(), io_.timer.maxPeriod());
    if (io_.timer.start(clamped, [this] { TickProc(); })) {
        timerRunning_ = true;
        timerPeriod_ = clamped;
    } else {
        message("失敗しましたぁ。(ToT)");
    }
}

void GameEngine::MMTimerStop() {
    if (!timerRunning_)
        return;
    io_.timer.stop();
    timerRunning_ = false;
}

void GameEngine::message(const std::string& text, const std::string& title, MessageIcon icon) {
    // One OK dialog; its answer is ignored.
    io_.prompter.ask({title, text, icon, MessageButtons::Ok});
}

}  // namespace zephron::core
