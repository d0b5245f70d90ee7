/*
 * Keeps the state behind the pitch-kind dialog. That state is a TrainingChoice (pitch, serious
 * flag, chance ball, level) plus the speed index, serious check, red colour and pitch name that
 * the controls show. Each click rule edits the pitch and renames it. showCurrentPitch replays the
 * click rules to load a pitch, and the cancel copy is taken after each such load.
 */
#include "ui/training_selection.h"

#include "core/pitch_tables.h"

using namespace zephron::core;

namespace zephron::ui {
namespace {

// Serious speed types are the list index plus 10: index 3 is type 3 normally and 13 when serious.
constexpr int kSeriousOffset = 10;

template <std::size_t N>
std::string itemOf(const std::array<const char*, N>& items, int index) {
    // Out-of-range indices, such as the -1 a list reports when it has no row, give an empty label.
    return index >= 0 && index < static_cast<int>(N) ? items[index] : "";
}

}  // namespace

const std::array<const char*, 8>& TrainingSelection::speedItems() {
    static const std::array<const char*, 8> items = {"ノーマル",       "ハイスピード",   "超！ハイスピード",
                                                     "スピードダウン", "スピードアップ", "ランダムスピード",
                                                     "フォーク",       "伸びる"};
    return items;
}

const std::array<const char*, 4>& TrainingSelection::stopItems() {
    static const std::array<const char*, 4> items = {"なし", "ストップ", "２回ストップ", "３回ストップ"};
    return items;
}

const std::array<const char*, 10>& TrainingSelection::specialItems() {
    static const std::array<const char*, 10> items = {
        "なし",       "消える",       "分身",     "分身２",     "ワープ",
        "戻るワープ", "戻るワープ２", "消える２", "ブーメラン", "２回戻るワープ"};
    return items;
}

std::string FullWidthNumber(int n) {
    static const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string out;
    for (char c : std::to_string(n))
        out += c >= '0' && c <= '9' ? kDigits[c - '0'] : std::string(1, c);
    return out;
}

std::string TrainingSelection::optionCaption(int n) {
    if (n == kOwnChoice)
        return "球種選択";
    // Level 10 keeps half-width digits here, while selectOption names it with full-width ones.
    return n == 10 ? "レベル10" : "レベル" + FullWidthNumber(n);
}

TrainingSelection::TrainingSelection(PitchRecord current, int seriousFlag, int chanceBall,
                                     const std::array<bool, 11>& playable)
    : playable_(playable) {
    // Levels 1 to 5 are always selectable, whatever playable says.
    for (int level = 1; level <= 5; ++level)
        playable_[level] = true;
    choice_.pitch = current;
    choice_.seriousFlag = seriousFlag;
    choice_.chanceBall = chanceBall;
    choice_.level = 0;
    // Loading serious type 13 first runs clickSpeed(3) with the check off, giving 3.
    // setHonki(true) then reruns it to give 13 and sets red and the serious flag, so the copy
    // taken next is 13.
    showCurrentPitch();
    cancelCopy_ = choice_.pitch;
}

// Shows the current pitch in the controls; each change runs its control's click rule.
void TrainingSelection::showCurrentPitch() {
    const PitchRecord pitch = choice_.pitch;
    const bool serious = pitch.speedType > 9;
    const int index = serious ? pitch.speedType - kSeriousOffset : pitch.speedType;
    // The list is set first, while the check box still has its old state.
    clickSpeed(index);
    if (serious != honki_)
        setHonki(serious);
    red_ = serious;
    // The last-ball check is only ever set here, never cleared.
    if (choice_.chanceBall == 1)
        setLast(true);
    clickStop(pitch.stopCount);
    clickSpecial(pitch.specialType);
}

void TrainingSelection::nameThePitch() {
    kyushu_ = PitchName(choice_.pitch);
}

void TrainingSelection::clickSpeed(int index) {
    speedIndex_ = index;
    choice_.pitch.speedType = static_cast<std::int16_t>(index + (honki_ ? kSeriousOffset : 0));
    nameThePitch();
}

void TrainingSelection::clickStop(int index) {
    choice_.pitch.stopCount = static_cast<std::int16_t>(index);
    nameThePitch();
}

void TrainingSelection::clickSpecial(int index) {
    choice_.pitch.specialType = static_cast<std::int16_t>(index);
    nameThePitch();
}

void TrainingSelection::setHonki(bool checked) {
    honki_ = checked;
    // Rerunning the speed rule moves the type by 10: speed index 4 becomes 14 when checked, and 4
    // again when cleared.
    clickSpeed(speedIndex_);
    red_ = checked;
    choice_.seriousFlag = checked ? 1 : 0;
}

void TrainingSelection::setLast(bool checked) {
    choice_.chanceBall = checked ? 1 : 0;
}

void TrainingSelection::selectOption(int n) {
    if (!optionEnabled(n))
        return;
    option_ = n;
    if (n == kOwnChoice) {
        choice_.level = 0;
        showCurrentPitch();
        // Picking own choice again makes the current, possibly edited, pitch the new point that
        // Cancel returns to.
        cancelCopy_ = choice_.pitch;
        nameThePitch();
        return;
    }
    choice_.level = n;
    red_ = false;
    // A level keeps the pitch fields as they were; only the level and the label change, and red
    // turns off.
    kyushu_ = "レベル" + FullWidthNumber(n);
}

TrainingSelection::KeyAction TrainingSelection::typed(char c) {
    if (c == '*') {
        selectOption(kOwnChoice);
    } else if (c >= '1' && c <= '9') {
        selectOption(c - '0');  // a level that is not playable is not selected
    }
    // Any other character, including '0' and '\r', selects nothing, yet every character asks for
    // focus on OK; level 10 can only be chosen by clicking.
    return KeyAction::FocusOk;
}

std::string TrainingSelection::okLevelText() const {
    return choice_.level != 0 ? "レベル：" + std::to_string(choice_.level) : std::string();
}

std::string TrainingSelection::speedLabel() const {
    return itemOf(speedItems(), speedIndex_);
}

std::string TrainingSelection::stopLabel() const {
    return itemOf(stopItems(), choice_.pitch.stopCount);
}

std::string TrainingSelection::specialLabel() const {
    return itemOf(specialItems(), choice_.pitch.specialType);
}

}  // namespace zephron::ui
