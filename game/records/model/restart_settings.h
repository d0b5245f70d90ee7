// The restart settings dialog "リスタート設定" without its widgets: per level an on/off box and
// ten score boxes (the minimum score after each ball), their checks, the three bulk buttons and
// storing the rows in records 11-20 of the settings file. The game's restart rule reads them
// back through Settings::restartRule.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/ports.h"
#include "core/settings_store.h"

namespace zephron::records {

constexpr const char* kRestartDialogTitle = "リスタート設定";

class RestartSettingsModel {
  public:
    static constexpr int kMaxBoxCharacters = 5;

    // Opens with the rows the settings hold.
    explicit RestartSettingsModel(const core::Settings& settings);
    // Opens with explicit rows (index 1-10).
    explicit RestartSettingsModel(const std::array<core::RestartRecord, 11>& rows);

    // The highest threshold a box of `ball` (1-10) takes: ball × 100, 1100 for the tenth.
    static int MaxThreshold(int ball);
    // The error shown when a box of `ball` holds a number outside its range.
    static core::Message RangeError(int ball);
    // What a score box lets through as typed: digits and Backspace.
    static bool AcceptsCharacter(char32_t c);

    bool levelOn(int level) const { return rows_.at(level).on == 1; }
    void setLevelOn(int level, bool on);

    // The text of the box of `level` (1-10) and `ball` (1-10).
    const std::string& box(int level, int ball) const;
    void setBox(int level, int ball, std::string text);
    // The box loses the focus: text that is no number becomes "0" silently; a number out of
    // range returns the error to show, and the focus goes back to the box.
    std::optional<core::Message> leaveBox(int level, int ball);

    void enableAll();    // 全レベル有効
    void disableAll();   // 全レベル無効
    void clearScores();  // 点数をクリア: every box "0"

    // The row of a level as the dialog would store it; nullopt while a box is out of range.
    std::optional<core::RestartRecord> rowOf(int level) const;

    static core::Message ConfirmQuestion();
    static core::Message SavedMessage();
    static core::Message SaveFailedMessage();

    enum class Result { StayOpen, CloseUnsaved, Saved };
    // 設定: a box out of range shows its error and the dialog stays open. Otherwise asks
    // Yes/No/Cancel: Yes stores the ten rows, reads the settings again, reports it and closes;
    // No closes without storing; Cancel stays. A failed write shows its message and stays.
    Result settei(core::Prompter& prompter, core::Settings& settings,
                  const core::SettingsReadOptions& reread = {});

  private:
    std::array<core::RestartRecord, 11> rows_{};           // index 3 and the keys as opened
    std::array<std::array<std::string, 11>, 11> boxes_{};  // [level][ball]
};

}  // namespace zephron::records
