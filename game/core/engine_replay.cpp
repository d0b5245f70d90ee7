// Replays: opening and saving replay files, replay mode, and the play buttons of the
// per-ball lists (one ball, or all in sequence).
#include <algorithm>
#include <filesystem>

#include "core/game_engine.h"
#include "core/judgment.h"
#include "core/pitch_tables.h"
#include "core/replay_file.h"
#include "core/sjis.h"

namespace zephron::core {
namespace {

// Window width set once a replay file is opened.
constexpr int kReplayWidth = 10545;
// Width of the data panel while the replay controls are shown; ResetGame, LoadWindow and
// EnterTraining set 5880 instead.
constexpr int kDataWidthWithReplays = 7065;
// The pitcher's name is taken from the first 20 bytes of a pitcher record and trimmed of blanks
// and NULs afterwards.
constexpr int kPitcherNameBytes = 20;
// playAllTick checks every 100 ms whether the ball in play has ended, then waits 750 ms before it
// throws the next recorded ball.
constexpr int kPlayAllTickMs = 100;
constexpr int kPlayAllPauseMs = 750;
// Delay between preparing a recorded ball and throwing it.
constexpr int kReplayWaitMs = 500;

// Strips spaces and NUL bytes from both ends only: "  ab\0 " gives "ab", and an all-blank string
// gives "". The reverse search's base() points just past the last character that is kept.
std::string trimmed(std::string s) {
    const auto notBlank = [](unsigned char c) { return c != ' ' && c != '\0'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
    s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
    return s;
}

// Colour of a ball's points cell in the per-ball list, one colour per point class; the return
// after the switch only covers a class outside the five cases.
Swatch swatchFor(int points, bool tenthBall) {
    switch (ClassifyPoints(points, tenthBall)) {
        case PointClass::Miss:
            return Swatch::Magenta;
        case PointClass::WeakHit:
            return Swatch::Cyan;
        case PointClass::Hit:
            return Swatch::Green;
        case PointClass::StrongHit:
            return Swatch::Yellow;
        case PointClass::HomeRun:
            return Swatch::Red;
    }
    return Swatch::Magenta;
}

}  // namespace

bool GameEngine::ValidateReplay() const {
    return core::ValidateReplay(replay_);
}

// A file that can't be read returns false and changes nothing. Once it is read, the method returns
// true even when the record fails validation. It leaves replay mode with input off, and an invalid
// record clears its swings, forbids saving, turns input back on and calls SelectLevel, which turns
// replay mode back into individual mode.
bool GameEngine::OpenReplayFile(const std::string& path) {
    const auto file = ReadReplayFile(path);
    if (!file) {
        // The record could not be read at all: nothing about the game changes.
        message("リプレイファイルを読み込めませんでした", "リプレイデータエラー", MessageIcon::Error);
        return false;
    }
    keeper_->replayPathUsed(path);
    s_.gameMode = ModeReplay;
    // Kept so that LeaveReplay can bring the current player back after the recorded one has been
    // shown.
    if (players_ != nullptr)
        players_->keepCurrentPlayer();
    s_.inputEnabled = 0;
    v_.data.width = kDataWidthWithReplays;
    setReplayControls(true);
    v_.windowWidth = kReplayWidth;
    v_.title = ProgramTitle() + " ＜リプレイモード＞";
    replay_ = file->record;

    if (file->pitcherRecord) {
        if (pitches_ != nullptr)
            pitches_->pitcherRecordLoaded(*file->pitcherRecord);
        // The name bytes are converted from Shift-JIS before trimming, so the padding is stripped
        // from the UTF-8 text.
        const std::string name(file->pitcherRecord->begin(),
                               file->pitcherRecord->begin() + kPitcherNameBytes);
        v_.pitcherName = trimmed(sjis::toUtf8(name));
        v_.pitcherNameVisible = true;
    } else {
        v_.pitcherNameVisible = false;
    }

    if (ValidateReplay()) {
        ShowReplay();
    } else {
        io_.prompter.ask({"リプレイデータエラー", "リプレイデータが正しくありません", MessageIcon::Error,
                          MessageButtons::Ok, true});
        clearRecordedSwings();
        s_.allowed.saveReplay = false;
        s_.inputEnabled = 1;
        SelectLevel(s_.menuLevel);
    }
    touch();
    return true;
}

bool GameEngine::SaveReplayFile(const std::string& path) {
    // The path is trimmed before the existence check, and any answer but Yes cancels without
    // recording the path.
    const std::string target = trimmed(path);
    if (fileExists(target)) {
        const MessageAnswer answer = io_.prompter.ask(
            {"同名のファイルが存在します", "上書きしますか？", MessageIcon::Question, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes)
            return false;
    }
    // The path goes to the keeper before the write, so it is recorded even when the write fails.
    keeper_->replayPathUsed(target);
    ReplayFile file{replay_, std::nullopt};
    // Only original-pitcher games carry the pitcher record; with no pitcher source it stays empty.
    if (s_.gameMode == ModeOriginalPitcher)
        file.pitcherRecord = pitches_ != nullptr ? pitches_->currentPitcherRecord() : std::nullopt;
    // The new file replaces the old one whole, so nothing of the old one is left behind.
    if (!WriteReplayFile(target, file)) {
        message("リプレイファイルに保存できませんでした", "リプレイデータの保存", MessageIcon::Error);
        return false;
    }
    return true;
}

// Rebuilds the per-ball list by simulating every recorded ball, with ball 10 as the chance ball.
// Each simulation goes through SimulateBall, so s_.chanceBall, s_.ballPoints, s_.timingCode and
// the cursor end as the tenth ball left them, and s_.pitch is overwritten for each row.
void GameEngine::ShowReplay() {
    if (waits([this] { ShowReplay(); }))
        return;
    if (players_ != nullptr)
        players_->showRecordedPlayer(sjis::toUtf8(replay_.playerName), replay_.startScore);
    // Level code 'X' stands for level 10; any other code is read as a digit, so '7' gives 7.
    s_.level = static_cast<std::int16_t>(replay_.levelCode == 'X' ? 10 : replay_.levelCode - '0');
    v_.panels[1].clear();
    v_.panels[2].clear();
    v_.panels[3] = "レベル:" + std::to_string(s_.level);
    v_.level = v_.panels[3];
    v_.panels[4] = "残り:10球";
    v_.panels[5] = "点数:   0点";
    v_.tokuten.clear();
    for (int i = 1; i <= 10; ++i) {
        const int speed = SpeedCodeToType(replay_.speedCode[i]);
        const int p = SimulateBall(speed, replay_.stopCode[i] - '0', replay_.specialCode[i] - '0',
                                   replay_.swingMark[i], replay_.stepsOf(i), i == 10, false);
        BallRowView& row = v_.rows[i - 1];
        row.points = std::to_string(p);
        s_.pitch = {static_cast<std::int16_t>(speed), static_cast<std::int16_t>(replay_.stopCode[i] - '0'),
                    static_cast<std::int16_t>(replay_.specialCode[i] - '0')};
        row.pitchName = PitchName(s_.pitch);
        // Speed types above 9 show in red, the same test kekka_shori uses.
        row.pitchNameRed = speed > 9;
        row.pointsBack = swatchFor(p, i == 10);
    }
    // The list stays hidden while play is blocked.
    if (s_.playBlocked != 1)
        v_.data.visible = true;
    v_.data.caption = "配球リスト－得点：" + std::to_string(replay_.finalScore) + "点";
    s_.allowed.replayShown = true;
    touch();
}

// Replays one recorded ball, numbered 1 to 10; other numbers are ignored. Setting replaySound to 1
// marks a recorded ball in play: playAllTick waits while it is set, and CountUpTick clears it.
void GameEngine::PlayRecordedBall(int n) {
    if (waits([this, n] { PlayRecordedBall(n); }))
        return;
    if (n < 1 || n > 10)
        return;
    s_.replaySound = 1;
    // Ball n is thrown with 11 - n balls left: n = 3 gives 8 and n = 10 gives 1.
    s_.ballsLeft = static_cast<std::int16_t>(11 - n);
    setReplayControls(false);

    // The score before this ball is recomputed from zero here; OneBallReplay passes the handicap
    // start instead.
    showScoreBeforeRecordedBall(n, 0);

    const int speed = SpeedCodeToType(replay_.speedCode[n]);
    s_.chanceBall = n == 10 ? 1 : 0;
    // Seriousness comes from the speed type alone: type 10 and above.
    s_.seriousFlag = speed >= 10 ? 1 : 0;
    PrepareBall();
    v_.batterFrame = 0;
    touch();
    // The ball is thrown with its recorded random steps, so its flight repeats the recorded one.
    io_.scheduler.after(kReplayWaitMs, [this, n, speed] {
        s_.swung = 0;
        setBallInPlay(BallInPlay::Pitching);
        PitchBall({static_cast<std::int16_t>(speed), static_cast<std::int16_t>(replay_.stopCode[n] - '0'),
                   static_cast<std::int16_t>(replay_.specialCode[n] - '0')},
                  replay_.stepsOf(n));
    });
}

// The score of the recorded balls before ball `ball`, recomputed silently from `start`, and the
// panels and score label that show it before the ball is thrown again.
void GameEngine::showScoreBeforeRecordedBall(int ball, int start) {
    // Adds up silent simulations of balls 1 to ball - 1, so ball = 1 leaves the score at start;
    // silent keeps their sounds off.
    int score = start;
    for (int g = 1; g < ball; ++g) {
        score +=
            SimulateBall(SpeedCodeToType(replay_.speedCode[g]), replay_.stopCode[g] - '0',
                         replay_.specialCode[g] - '0', replay_.swingMark[g], replay_.stepsOf(g), false, true);
    }
    s_.score = static_cast<std::int16_t>(score);
    // The panels read s_.ballsLeft, so callers set it first, as both callers do.
    v_.panels[4] = "残り:" + std::to_string(s_.ballsLeft) + "球";
    writePanelFive();
    v_.tokuten = "残り" + std::to_string(s_.ballsLeft) + "球  " + v_.panels[5];
}

// The first call starts the timer. The second only clears the running flag, and the next
// playAllTick sees that and ends the run.
void GameEngine::TogglePlayAll() {
    if (waits([this] { TogglePlayAll(); }))
        return;
    if (!playAllRunning_) {
        playAllRunning_ = true;
        playAllCounter_ = 0;
        v_.data.playAllCaption = "中止";
        playAllTimer_ = io_.scheduler.after(kPlayAllTickMs, [this] { playAllTick(); });
    } else {
        playAllRunning_ = false;
        v_.data.playAllEnabled = false;  // until the ball in flight ends
    }
    touch();
}

void GameEngine::playAllTick() {
    // Ends the run once the tenth ball has been thrown or once the run was stopped.
    if (playAllCounter_ >= 10 || !playAllRunning_) {
        playAllRunning_ = false;
        playAllCounter_ = 0;
        v_.data.playAllCaption = "全て再生";
        // The controls come back now, or when the ball in flight is settled.
        if (s_.replaySound == 0)
            setReplayControls(true);
        touch();
        return;
    }
    if (s_.replaySound == 0) {
        // The pause before the next ball holds the play-all timer, as a blocking wait would.
        const int next = ++playAllCounter_;
        playAllTimer_ = io_.scheduler.after(kPlayAllPauseMs, [this, next] {
            // A stop during the pause skips the ball; the timer is set again, and its next tick
            // ends the run.
            if (playAllRunning_)
                PlayRecordedBall(next);
            playAllTimer_ = io_.scheduler.after(kPlayAllTickMs, [this] { playAllTick(); });
        });
        return;
    }
    // A recorded ball is still in play, so check again later.
    playAllTimer_ = io_.scheduler.after(kPlayAllTickMs, [this] { playAllTick(); });
}

void GameEngine::LeaveReplay() {
    if (waits([this] { LeaveReplay(); }))
        return;
    v_.data.visible = false;
    s_.allowed.replayShown = false;
    clearRecordedSwings();
    // If the kept player can't be restored, a warning is shown and the method returns with input
    // still off and no level reselected, though the list is already hidden and the swings cleared.
    if (players_ != nullptr && !players_->restoreKeptPlayer()) {
        message("顔ファイルが指定の場所にありません", "顔ファイルオープンエラー", MessageIcon::Warning);
        touch();
        return;
    }
    s_.inputEnabled = 1;
    SelectLevel(s_.menuLevel);
}

void GameEngine::ForgetRecordedSwings() {
    if (waits([this] { ForgetRecordedSwings(); }))
        return;
    clearRecordedSwings();
    s_.allowed.saveReplay = false;
    touch();
}

void GameEngine::setDataWindowVisible(bool visible) {
    if (waits([this, visible] { setDataWindowVisible(visible); }))
        return;
    v_.data.visible = visible;
    touch();
}

void GameEngine::setReplayControls(bool enabled) {
    v_.data.replayButtonsEnabled = enabled;
    v_.data.backEnabled = enabled;
    // The play-all button stays enabled while a run goes on, so it can be pressed to stop the run.
    v_.data.playAllEnabled = enabled || playAllRunning_;
}

void GameEngine::clearRecordedSwings() {
    // -1 marks a ball with no recorded swing; index 0 is never touched.
    for (int i = 1; i <= 10; ++i)
        replay_.swingMark[i] = -1;
}

}  // namespace zephron::core
