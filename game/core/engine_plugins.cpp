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

void GameEngine::addObserver(GameObserver& observer, ObserverOrder order) {
    // Kept in the order of the game's rules; observers of one order in their order of coming.
    const auto at = std::upper_bound(observers_.begin(), observers_.end(), order,
                                     [](ObserverOrder o, const auto& entry) { return o < entry.first; });
    observers_.insert(at, {order, &observer});
}

Batter GameEngine::currentBatter() const {
    return players_ != nullptr ? players_->currentBatter() : Batter{};
}

void GameEngine::notify(void (GameObserver::*event)(const GameEngine&)) {
    // A copy: an observer may register another while it is told.
    const auto observers = observers_;
    for (const auto& [order, observer] : observers)
        (observer->*event)(*this);
}

bool GameEngine::anyObserverSaysRepeat() {
    bool repeat = false;
    for (const auto& [order, observer] : observers_)
        repeat = observer->isRepeatOfLastRanked(*this) || repeat;
    return repeat;
}

bool GameEngine::observerTakesOverNextGame() {
    return std::any_of(observers_.begin(), observers_.end(),
                       [this](const auto& entry) { return entry.second->takesOverNextGame(*this); });
}

void GameEngine::holdInput(InputHold reason) {
    holds_ |= holdBit(reason);
    s_.playBlocked = 1;
    v_.menus.file = false;
    v_.menus.game = false;
    v_.menus.view = false;
    v_.menus.tools = false;
    v_.menus.help = false;
    touch();
}

void GameEngine::releaseInput(InputHold reason) {
    holds_ &= ~holdBit(reason);
    if (holds_ != 0)
        return;
    s_.playBlocked = 0;
    // A replay of a ranked game keeps the file and game menus as the replay wants them.
    const bool replaying = s_.gameMode == ModeReplay && v_.data.visible;
    v_.menus.file = !replaying;
    v_.menus.game = !replaying;
    v_.menus.view = true;
    v_.menus.tools = true;
    v_.menus.help = true;
    touch();
}

void GameEngine::MarkEntryReplay() {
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
    if (openedFromMenu)
        ForgetRecordedSwings();
    if (openedFromMenu || s_.gameMode == ModeReplay)
        SelectLevel(s_.menuLevel);
    // The replay of the entry is over: the menus it took come back.
    v_.menus.file = holds_ == 0;
    v_.menus.game = holds_ == 0;
    touch();
}

void GameEngine::EnterOriginalPitcherMode(const std::string& pitcherName) {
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

void GameEngine::EnterPennantTurn(int level) {
    s_.gameMode = ModePennant;
    s_.level = static_cast<std::int16_t>(level);
    v_.title = ProgramTitle() + " ＜ペナントモード＞";
    v_.pitcherNameVisible = false;
    v_.menus.orgPitch = false;
    v_.tokuten.clear();
    v_.comment.clear();
    v_.commentFaceVisible = false;
    v_.balloonVisible = false;
    ResetGame();
}

void GameEngine::LeavePennant() {
    s_.gameMode = ModeIndividual;
    v_.menus.orgPitch = true;
    SelectLevel(s_.menuLevel);
}

}  // namespace zephron::core
