// The rules of the pitch-kind dialog of training (球種選択): which kinds are chosen, what its
// labels show, what its keys do and what OK and Cancel leave behind. The dialog only renders it.
#pragma once

#include <array>
#include <string>

#include "core/game_engine.h"

namespace zephron::ui {

class TrainingSelection {
  public:
    static constexpr int kOwnChoice = 0;  // optLevel(0) "球種選択"

    static const std::array<const char*, 8>& speedItems();     // lstSpeed
    static const std::array<const char*, 4>& stopItems();      // lstStop
    static const std::array<const char*, 10>& specialItems();  // lstMakyu
    // Caption of optLevel(n): "球種選択", "レベル１" … "レベル９", "レベル10".
    static std::string optionCaption(int n);

    // The dialog loads: own choice selected, the current pitch shown.
    TrainingSelection(core::PitchRecord current, int seriousFlag, int chanceBall,
                      const std::array<bool, 11>& playable);

    // The controls' click rules.
    void clickSpeed(int index);
    void clickStop(int index);
    void clickSpecial(int index);
    void setHonki(bool checked);
    void setLast(bool checked);
    void selectOption(int n);

    // What a key typed in the dialog does.
    enum class KeyAction { Close, FocusOk };
    KeyAction escape() const { return KeyAction::Close; }
    KeyAction typed(char c);

    // Cancel: the pitch returns to the cancel copy; level and flags keep what was set.
    void cancel() { choice_.pitch = cancelCopy_; }
    // OK: the level text of status panel 3 and lblLevel ("レベル：n", empty for own choice).
    std::string okLevelText() const;

    const core::TrainingChoice& choice() const { return choice_; }

    // What the controls show.
    int option() const { return option_; }
    bool optionEnabled(int n) const { return n == kOwnChoice || (n >= 1 && n <= 10 && playable_[n]); }
    bool kindsEnabled() const { return option_ == kOwnChoice; }  // lists, their labels, headings, chkHonki
    int speedIndex() const { return speedIndex_; }
    int stopIndex() const { return choice_.pitch.stopCount; }
    int specialIndex() const { return choice_.pitch.specialType; }
    bool honki() const { return honki_; }
    bool last() const { return choice_.chanceBall == 1; }
    std::string speedLabel() const;
    std::string stopLabel() const;
    std::string specialLabel() const;
    const std::string& kyushuText() const { return kyushu_; }  // lblKyushu
    bool speedRed() const { return red_; }                     // lstSpeed, lblSpeed and lblKyushu

  private:
    void showCurrentPitch();
    void nameThePitch();

    core::TrainingChoice choice_;
    core::PitchRecord cancelCopy_;
    std::array<bool, 11> playable_{};
    int option_ = kOwnChoice;
    int speedIndex_ = 0;
    bool honki_ = false;
    bool red_ = false;
    std::string kyushu_;
};

// Full-width digits of a number: 10 gives "１０".
std::string FullWidthNumber(int n);

}  // namespace zephron::ui
