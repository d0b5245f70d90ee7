// Judging the swing, settling the ball and counting the points up into the score.
#include <cstdlib>

#include "core/game_engine.h"
#include "core/judgment.h"
#include "core/pitch_tables.h"

namespace zephron::core {
namespace {

// CountUpTick runs every 5 ms and redraws the score panel after every 6 points.
constexpr int kCountUpPeriodMs = 5;
constexpr int kPointsPerCountTick = 6;

// A comment line shown after a ball, with the face that goes with it.
struct Comment {
    const char* text;
    int face;  // -1 keeps the face shown
};

// Each timing code in the low range shares its line with a code from 99 to 110; any other code
// shows "error" and leaves the face as it was.
Comment commentFor(int timingCode) {
    switch (timingCode) {
        case 0:
        case 1:
        case 2:
        case 104:
        case 105:
        case 106:
            return {"もっと引きつけろ！", 0};
        case 3:
        case 103:
            return {"やるじゃ～ん！", 4};
        case 4:
        case 5:
        case 6:
        case 100:
        case 101:
        case 102:
            return {"球見すぎ！", 5};
        case 7:
        case 99:
            return {"反応遅すぎ！", 6};
        case 10:
        case 110:
            return {"とりあえず振れ！", 7};
        case -1:
        case 107:
            return {"まだ球来てないよ！", 8};
        default:
            return {"error", -1};
    }
}

// HitSound::None never gets here because JudgeSwing checks for it first; any value not listed
// plays the home-run effect.
SoundEffect effectFor(HitSound sound) {
    switch (sound) {
        case HitSound::Hebo:
            return SoundEffect::Hebo;
        case HitSound::Hit:
            return SoundEffect::Hit;
        case HitSound::Kyoda:
            return SoundEffect::Kyoda;
        default:
            return SoundEffect::Homerun;
    }
}

}  // namespace

// Stores the flight cursor's index at the swing and writes it into the game record only for a
// normal game ball with 1 to 10 balls left. It then takes the timing code and the points from
// JudgeSwingAt.
void GameEngine::JudgeSwing(float x) {
    // Replays keep their record untouched, but the judged index still decides whether the
    // ball was on its way back, exactly as in the recorded game.
    s_.swingIndex = static_cast<std::int16_t>(cursor_.ballIndex);
    if (!inReplayModes() && !matchBall_ && s_.ballsLeft >= 1 && s_.ballsLeft <= 10)
        replay_.swingMark[currentBall()] = s_.swingIndex;

    const SwingJudgment j = JudgeSwingAt(x, s_.chanceBall == 1, s_.flightSpecial);
    s_.timingCode = static_cast<std::int16_t>(j.timingCode);
    s_.ballPoints = static_cast<std::int16_t>(j.points);

    // Silent simulations, sound switched off, and replay mode with no recorded ball in play make
    // no sound.
    const bool muted =
        s_.silentSim == 1 || s_.soundOn != 1 || (s_.gameMode == ModeReplay && s_.replaySound == 0);
    const HitSound sound = HitSoundForTiming(j.timingCode);
    if (!muted && sound != HitSound::None)
        io_.sound.playEffect(effectFor(sound));
}

// Settles a ball after its flight. It sets the result text, the row colour and the comment, and
// writes the ball into the records. Then it hands a match ball back, or ends a training ball at
// once, or counts the points up into the score.
void GameEngine::kekka_shori() {
    // Clamped so the record arrays are indexed only from 1 to 10, whatever the count of balls
    // left.
    const int ball = std::clamp(currentBall(), 1, 10);
    const int special = s_.flightSpecial;
    // A chance ball that earned nothing takes the left-alone penalty for its flight type.
    if (s_.chanceBall == 1 && s_.ballPoints == 0) {
        s_.ballPoints = static_cast<std::int16_t>(ChanceBallLeftAlonePenalty(special));
    }
    const int p = s_.ballPoints;
    // The band is chosen from half the points on a chance ball: 150 gives f = 75, a yellow row
    // while the panel still shows 150, and -5 gives f = -2, a miss with its points appended.
    const int f = s_.chanceBall == 1 ? p / 2 : p;  // C++ division rounds toward zero
    const std::string points = std::to_string(p);
    BallRowView& row = v_.rows[(matchBall_ ? matchBall_->ball : ball) - 1];

    if (f <= 0) {
        const bool swung = s_.swung == 1;
        std::string text = swung ? "空振り！" : "見逃し！";
        if (f < 0)
            text += " " + points + "点";
        v_.panels[2] = text;
        if (!swung) {
            s_.timingCode = timing::kNotSwung;
        } else if (s_.swingIndex < 0) {
            s_.timingCode = timing::kTooLate;
        }
        row.pointsBack = Swatch::Magenta;
    } else if (f <= 39) {
        v_.panels[2] = "ヘボピー！ +" + points + "点";
        row.pointsBack = Swatch::Cyan;
    } else if (f <= 69) {
        v_.panels[2] = "ヒット！ +" + points + "点";
        row.pointsBack = Swatch::Green;
    } else if (f <= 99) {
        v_.panels[2] = "強打！ +" + points + "点";
        row.pointsBack = Swatch::Yellow;
    } else {
        v_.panels[2] = "ホームラン！ +" + points + "点";
        if (s_.soundOn == 1 && s_.silentSim == 0)
            io_.sound.playEffect(SoundEffect::Kansei);
        row.pointsBack = Swatch::Red;
    }
    row.points = points;

    // For special type 6 a swing after the turn index, and for type 8 a swing at or after it,
    // moves the timing code to its reversed counterpart.
    if ((special == 6 && s_.turnIndex < s_.swingIndex) || (special == 8 && s_.swingIndex >= s_.turnIndex)) {
        s_.timingCode = static_cast<std::int16_t>(s_.timingCode + timing::kReversedOffset);
    }
    const Comment comment = commentFor(s_.timingCode);
    v_.comment = comment.text;
    if (comment.face >= 0)
        v_.commentFace = comment.face;
    const bool showComment = s_.commentOn == 1;
    v_.commentVisible = showComment;
    v_.balloonVisible = showComment;
    v_.commentFaceVisible = showComment;

    std::vector<std::string> nameErrors;
    const std::string name = PitchName(s_.pitch, &nameErrors);
    for (const std::string& error : nameErrors)
        message(error);
    v_.panels[1] = name;
    row.pitchName = name;
    row.pitchNameRed = s_.pitch.speedType > 9;

    const auto speedCode = SpeedTypeToCode(s_.pitch.speedType);
    const char stopCode = static_cast<char>('0' + s_.pitch.stopCount);
    const char specialCode = static_cast<char>('0' + s_.pitch.specialType);
    // A speed type with no code leaves the stored code unchanged, and only types above 9 report
    // it.
    if (!outsideGameRecord() && s_.gameMode != ModeReplay) {
        if (speedCode) {
            replay_.speedCode[ball] = *speedCode;
        } else if (s_.pitch.speedType > 9) {
            message("Speed Error!(kekka_shori)");
        }
        replay_.stopCode[ball] = stopCode;
        replay_.specialCode[ball] = specialCode;
    }
    if (matchBall_) {
        // A match ball is over: its swing and points go to the match, not into any game.
        auto settled = std::move(matchBall_->settled);
        s_.chanceBall = matchBall_->gameChanceBall;
        matchBall_.reset();
        showGameScoreLine();
        // While the match hold is still on, releaseInput gives the rows back later instead.
        if (!inputHeldFor(InputHold::Match))
            restoreGameLines();
        s_.batterReady = 0;
        setBallInPlay(BallInPlay::None);
        touch();
        if (settled)
            settled(s_.swingIndex, s_.ballPoints);
        return;
    }
    if (speedCode)
        entry_.speedCode[ball] = *speedCode;
    entry_.stopCode[ball] = stopCode;
    entry_.specialCode[ball] = specialCode;
    entry_.points[ball] = s_.ballPoints;

    // The last field is set only for a replay ball played on its own; its judgment turns the
    // replay controls back on, while during play-all they stay off.
    const BallJudged judged{ball, s_.pitch, s_.ballPoints, static_cast<GameMode>(s_.gameMode),
                            s_.gameMode == ModeReplay && !playAllRunning_};
    // Training balls count nothing and skip the count-up; listeners hear the judgment and the
    // settlement together.
    if (s_.gameMode == ModeTraining) {
        setBallInPlay(BallInPlay::None);
        notify([&judged](GameListener& l) { l.ballJudged(judged); });
        notify([this](GameListener& l) { l.ballSettled(settledBall()); });
        touch();
        return;
    }
    --s_.ballsLeft;
    v_.panels[4] = "残り: " + std::to_string(s_.ballsLeft) + "球";
    // One ball left makes the next one a chance ball; none left ends the game.
    if (s_.ballsLeft > 0) {
        s_.chanceBall = s_.ballsLeft == 1 ? 1 : 0;
    } else {
        s_.chanceBall = 0;
        s_.gameOver = 1;
    }
    // The game is announced once its first ball is settled, that is with 9 balls left, and the
    // results choice is locked from then on.
    if ((s_.gameMode == ModeIndividual || s_.gameMode == ModeSeries) && s_.ballsLeft == 9) {
        const GameStarted started{currentBatter(), s_.level, static_cast<GameMode>(s_.gameMode),
                                  s_.recordResults == 1};
        notify([&started](GameListener& l) { l.gameStarted(started); });
        s_.allowed.resultsChoice = false;
    }
    s_.countUpStep = 0;
    setTickPhase(TickPhase::CountingUp);
    MMTimerStart(kCountUpPeriodMs);
    if (judged.replayStep)
        setReplayControls(true);
    notify([&judged](GameListener& l) { l.ballJudged(judged); });
    touch();
}

// Moves the score one point per step toward ballPoints, downward for negative points, and returns
// after every sixth step. For 30 points the tick returns after steps 6, 12, 18, 24 and 30, and the
// next tick finishes. Zero points finish on the first tick.
void GameEngine::CountUpTick() {
    const int target = std::abs(static_cast<int>(s_.ballPoints));
    while (s_.countUpStep != target) {
        ++s_.countUpStep;
        s_.score = static_cast<std::int16_t>(s_.score + (s_.ballPoints < 0 ? -1 : 1));
        if (s_.countUpStep % kPointsPerCountTick == 0) {
            writePanelFive();
            return;
        }
    }
    setTickPhase(TickPhase::Idle);
    MMTimerStop();
    const BallCounted counted{s_.score, s_.ballsLeft, static_cast<GameMode>(s_.gameMode)};
    notify([&counted](GameListener& l) { l.ballCounted(counted); });
    writePanelFive();
    v_.tokuten = "残り" + std::to_string(s_.ballsLeft) + "球  " + v_.panels[5];

    // In individual games with restart on, a score the remaining balls can no longer lift to the
    // level's thresholds ends the game early with balls left.
    if (s_.gameMode == ModeIndividual && s_.restartOff == 0) {
        const auto thresholds = keeper_->restartRule(s_.level);
        if (thresholds && !CanStillReachTarget(s_.ballsLeft, s_.score, *thresholds)) {
            s_.chanceBall = 0;
            s_.gameOver = 1;
            s_.inputEnabled = 0;
        }
    }
    if (s_.gameOver == 1)
        ShowFinalScore();
    if (s_.gameMode == ModeReplay)
        s_.replaySound = 0;
}

}  // namespace zephron::core
