// The engine's plug-in points and the commands through which the other parts change the game.
#include <algorithm>

#include "core/calendar.h"
#include "core/game_engine.h"

namespace zephron::core {

namespace {

// With no keeper plugged in nothing is kept, and the date is the system's.
SettingsKeeper& plainKeeper() {
    static SettingsKeeper keeper;
    return keeper;
}

}  // namespace

std::int32_t SettingsKeeper::today() {
    return TodayDayNumber();
}

void GameEngine::setSettingsKeeper(SettingsKeeper* keeper) {
    keeper_ = keeper != nullptr ? keeper : &plainKeeper();
}

void GameEngine::addListener(GameListener& listener) {
    listeners_.push_back(&listener);
}

Batter GameEngine::currentBatter() const {
    return players_ != nullptr ? players_->currentBatter() : Batter{};
}

void GameEngine::notify(const std::function<void(GameListener&)>& tell) {
    ++notifying_;
    // A copy: a listener may add another while it is told.
    const auto listeners = listeners_;
    for (GameListener* listener : listeners)
        tell(*listener);
    --notifying_;
    // Inside a tick the commands wait for its end (TickProc runs them).
    if (!inTick_)
        runWaitingCommands();
}

bool GameEngine::waits(std::function<void()> command) {
    if (notifying_ == 0)
        return false;
    waiting_.push_back(std::move(command));
    return true;
}

void GameEngine::runWaitingCommands() {
    // One runner: a command that notifies again queues behind the ones already waiting.
    if (notifying_ != 0 || runningWaiting_)
        return;
    runningWaiting_ = true;
    while (!waiting_.empty()) {
        const std::function<void()> command = std::move(waiting_.front());
        waiting_.pop_front();
        command();
    }
    runningWaiting_ = false;
}

void GameEngine::storeRankedEntry(const RankingEntry& entry) {
    if (waits([this, entry] { storeRankedEntry(entry); }))
        return;
    entry_ = entry;
}

void GameEngine::holdInput(InputHold reason) {
    if (waits([this, reason] { holdInput(reason); }))
        return;
    holds_ |= holdBit(reason);
    s_.playBlocked = 1;
    touch();
}

void GameEngine::releaseInput(InputHold reason) {
    if (waits([this, reason] { releaseInput(reason); }))
        return;
    holds_ &= ~holdBit(reason);
    if (reason == InputHold::Match) {
        // The match is over: nobody waits for its ball any more. One not started goes; one in
        // flight ends as a match ball, and gives the game's lines back when it is over.
        if (matchBall_) {
            matchBall_->settled = nullptr;
            if (s_.ballInPlay == BallInPlay::None)
                ClearMatchBall();
        }
        if (!matchBall_)
            restoreGameLines();
    }
    if (holds_ != 0)
        return;
    s_.playBlocked = 0;
    touch();
}

void GameEngine::MarkEntryReplay() {
    if (waits([this] { MarkEntryReplay(); }))
        return;
    s_.gameMode = ModeReplay;
}

bool GameEngine::EnterEntryReplay(const ReplayRecord& record, bool replayable) {
    replay_ = record;
    if (replayable) {
        s_.gameMode = ModeReplay;
        setTitleSuffix(" ＜リプレイモード＞");
        ShowReplay();
        return true;
    }
    s_.gameMode = ModeIndividual;
    setTitleSuffix(" ＜個人戦モード＞");
    return false;
}

void GameEngine::LeaveEntryReplay(bool openedFromMenu) {
    if (waits([this, openedFromMenu] { LeaveEntryReplay(openedFromMenu); }))
        return;
    if (openedFromMenu)
        ForgetRecordedSwings();
    if (openedFromMenu || s_.gameMode == ModeReplay)
        SelectLevel(s_.menuLevel);
    // The replay of the entry is over: the menus it took come back.
    s_.allowed.replayShown = false;
    touch();
}

void GameEngine::EnterOriginalPitcherMode(const std::string& pitcherName) {
    if (waits([this, pitcherName] { EnterOriginalPitcherMode(pitcherName); }))
        return;
    s_.gameMode = ModeOriginalPitcher;
    v_.title = ProgramTitle() + "＜オリジナルピッチャーモード＞ - " + pitcherName;
    v_.pitcherName = pitcherName;
    v_.pitcherNameVisible = true;
    v_.tokuten.clear();
    v_.comment.clear();
    v_.commentFaceVisible = false;
    v_.balloonVisible = false;
    ResetGame();
}

void GameEngine::EnterSeriesTurn(int level) {
    if (waits([this, level] { EnterSeriesTurn(level); }))
        return;
    s_.gameMode = ModeSeries;
    s_.level = static_cast<std::int16_t>(level);
    v_.title = ProgramTitle() + " ＜ペナントモード＞";
    v_.pitcherNameVisible = false;
    s_.allowed.originalPitcher = false;
    v_.tokuten.clear();
    v_.comment.clear();
    v_.commentFaceVisible = false;
    v_.balloonVisible = false;
    ResetGame();
}

void GameEngine::LeaveSeries() {
    if (waits([this] { LeaveSeries(); }))
        return;
    s_.gameMode = ModeIndividual;
    s_.allowed.originalPitcher = true;
    SelectLevel(s_.menuLevel);
}

void GameEngine::RunNextGame(const NextGame& next) {
    if (waits([this, next] { RunNextGame(next); }))
        return;
    if (!next.level) {
        holdInput(next.hold);
        return;
    }
    EnterSeriesTurn(*next.level);
    releaseInput(next.hold);
}

}  // namespace zephron::core
