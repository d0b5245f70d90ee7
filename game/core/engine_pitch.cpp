// Throwing a ball: choosing the pitch, building its flight, the windup and the release.
#include "core/game_engine.h"
#include "core/pitch_tables.h"
#include "core/simulate.h"
#include "core/sound_rule.h"

namespace zephron::core {
namespace {

constexpr int kWindupFrameMs = 100;
constexpr int kWindupFrames = 8;
constexpr int kReturnWarpTwoPauseMs = 300;

}  // namespace

void GameEngine::PitchBall(PitchRecord pitch, const RandomSteps& steps) {
    if (waits([this, pitch, steps] { PitchBall(pitch, steps); }))
        return;
    LevelDrawContext ctx{s_.level, s_.chanceBall == 1, s_.seriousFlag == 1};
    auto drawForLevel = [&] {
        if (DrawLevelPitch(io_.random, ctx, s_.drawnPitch)) {
            s_.seriousFlag = ctx.serious ? 1 : 0;
            pitch = s_.drawnPitch;
        } else {
            message("Level Error!");
        }
    };
    if (matchBall_) {
        pitch = matchBall_->pitch;
        s_.chanceBall = matchBall_->chanceBall ? 1 : 0;
        s_.swingIndex = -1;
    } else {
        switch (s_.gameMode) {
            case ModeTraining:
                if (s_.level != 0)
                    drawForLevel();
                s_.swingIndex = -1;
                break;
            case ModeReplay:
                break;
            case ModeOneBallReplay:
                // The caller passes the recorded pitch of the ball; it is the last one drawn in every
                // normal case, and stays right when a training draw came in between.
                s_.swingIndex = -1;
                break;
            case ModeOriginalPitcher:
                if (const auto tables = pitches_ != nullptr ? pitches_->pitcherTables() : std::nullopt)
                    DrawPitcherPitch(io_.random, *tables, s_.drawnPitch);
                pitch = s_.drawnPitch;
                s_.swingIndex = -1;
                break;
            default:
                drawForLevel();
                s_.swingIndex = -1;
                break;
        }
    }
    if (s_.chanceBall == 1)
        paintBalls(colour::kRed);

    const SpeedInfo* info = speedInfo(pitch.speedType);
    if (info == nullptr) {
        // Only a damaged record can get here: the ball is not thrown.
        message("球種エラー");
        setBallInPlay(BallInPlay::None);
        touch();
        return;
    }
    s_.seriousFlag = isSeriousType(pitch.speedType) ? 1 : 0;
    const bool replaying = inReplayModes();
    std::optional<RandomSteps> given;
    if (matchBall_)
        given = matchBall_->steps;  // both programs fly the match ball alike
    else if (replaying)
        given = steps;
    const auto built = buildFlight(pitch, given);
    if (!built)
        return;

    int frequency = info->frequency;
    if (info->rule == SpeedRule::Random) {
        const RandomSteps& r = built->randomSteps;
        const BallSoundChoice choice =
            SoundRuleForRandomSpeed(r[0], r[1], r[2], s_.seriousFlag == 1, io_.random);
        s_.intSndPitch = static_cast<std::int16_t>(choice.intSndPitch);
        frequency = choice.frequency;
    } else {
        s_.intSndPitch = static_cast<std::int16_t>(info->sound);
    }
    s_.pitch = pitch;
    LayOutFlight();

    if (blinkerOn_) {
        v_.tokuten = "チャンスボール！";
        stopBlinker();
    }
    s_.windingUp = 1;
    touch();
    windup_ =
        io_.scheduler.after(kWindupFrameMs, [this, pitch, frequency] { windupFrame(1, pitch, frequency); });
}

std::optional<TrajectoryResult> GameEngine::buildFlight(const PitchRecord& pitch,
                                                        const std::optional<RandomSteps>& recorded) {
    const auto built = BuildPitchTrajectory(pitch, recorded, io_.random, s_.trajectory);
    if (!built)
        return std::nullopt;
    if (built->stopCountError)
        message("ストップ回数エラー");
    s_.turnIndex = static_cast<std::int16_t>(built->turnIndex);
    // A random ball's steps go into the game record. Training balls are not part of any game and
    // leave the record of the last game as it was, so that it can still be saved.
    if (!inReplayModes() && !outsideGameRecord() && speedInfo(pitch.speedType)->rule == SpeedRule::Random &&
        s_.ballsLeft >= 1 && s_.ballsLeft <= 10) {
        for (int k = 0; k < 4; ++k)
            replay_.randomStep[k][currentBall()] = built->randomSteps[k];
    }
    return built;
}

// One frame of the windup; frame 8 releases the ball.
void GameEngine::windupFrame(int frame, PitchRecord pitch, int frequency) {
    windup_ = 0;
    v_.pitcherFrame = frame;
    if (frame == 4)
        v_.batterFrame = 1;
    touch();
    if (frame == kWindupFrames) {
        releaseBall(pitch, frequency);
        return;
    }
    int delay = kWindupFrameMs;
    if (pitch.specialType == 6 && frame == 5)
        delay += kReturnWarpTwoPauseMs;  // 戻るワープ２ holds frame 5
    windup_ = io_.scheduler.after(
        delay, [this, frame, pitch, frequency] { windupFrame(frame + 1, pitch, frequency); });
}

void GameEngine::releaseBall(const PitchRecord& pitch, int frequency) {
    s_.windingUp = 0;
    v_.panels[1] = "うおりゃー！";
    cursor_ = FlightCursor{};
    flightTick_ = 0;
    s_.ballPoints = 0;
    s_.batterReady = 0;
    s_.flightSpecial = pitch.specialType;
    s_.pitcherFrame = 9;
    s_.batterFrame = 2;
    s_.warpTarget = 0;
    if (pitch.specialType == 4) {
        for (int i = 0; i < kTrajectorySize; ++i) {
            if (s_.trajectory[i] >= 4450) {
                s_.warpTarget = static_cast<std::int16_t>(i);
                break;
            }
        }
    }
    // Replays start the recorded swing at the tick that brings it to its judging frame at
    // the recorded index, whatever jumps or stalls the flight makes on the way.
    replaySwingTick_ = -1;
    if (inReplayModes()) {
        replaySwingTick_ = PlanReplaySwingTick(s_.trajectory, s_.flightSpecial, s_.warpTarget,
                                               replay_.swingMark[std::clamp(currentBall(), 1, 10)]);
    }
    pitchFrequency_ = frequency;
    if (s_.soundOn == 1 && s_.silentSim == 0)
        io_.sound.playBall(s_.intSndPitch, frequency);
    setTickPhase(TickPhase::Flying);
    MMTimerStart(s_.tickPeriod);
    touch();
}

void GameEngine::LayOutFlight() {
    for (int i = 0; i < kBallShapes; ++i)
        v_.ballX[i] = s_.trajectory[i];
    hideAllBalls();
}

}  // namespace zephron::core
