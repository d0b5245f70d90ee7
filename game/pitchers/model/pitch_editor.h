// The rules of the pitcher editor (frmPitchEditor): the 22 percentage boxes, what each costs
// out of the 500-point budget, the warnings, the menu states and the file commands. The window
// renders this state and forwards what the user typed and chose.
#pragma once

#include <array>
#include <string>

#include "core/ports.h"
#include "core/settings_store.h"
#include "pitchers/model/pitcher_record.h"

namespace zephron::pitchers {

enum class PitchTable { Speed = 0, Stop = 1, Special = 2 };

struct TableRow {
    const char* caption;
    int cost;  // power points per 1 %
};

// The rows of a table with their captions and costs, in index order.
const TableRow* TableRows(PitchTable table);
int TableRowCount(PitchTable table);
const char* TableCaption(PitchTable table);      // "スピード", "ストップ", "特殊"
const char* TableWarningText(PitchTable table);  // "…の割り振りを１００％にして下さい"

constexpr const char* kEditorCaption = "＜ピッチャーエディター＞";
constexpr const char* kPowerWarningText = "パワーポイントが不足しています";
constexpr int kPitcherNameLength = 10;

// A box's text after leaving it: "0" unless it is a whole number 0-100, then that number
// without leading zeros.
std::string NormalisePercentText(const std::string& text);

struct TableView {
    std::array<std::string, 10> percent{};  // the box texts
    std::array<int, 10> consumed{};         // percentage × cost per row
    int percentTotal = 0;
    int consumedTotal = 0;
    bool warning = false;  // the total differs from 100
};

struct EditorView {
    std::array<TableView, 3> tables;
    int remaining = kPowerBudget;   // lblPower_Kei
    bool powerWarning = false;      // lblError_Pw
    bool saveAsEnabled = false;     // mnuSave
    bool overwriteEnabled = false;  // mnuSave_Uwa
    std::string caption = kEditorCaption;
};

class PitchEditor {
  public:
    // `userId` is the current user ID; `today` today's day number.
    PitchEditor(core::Settings& settings, core::Prompter& prompter, std::string userId, std::int32_t today);

    const EditorView& view() const { return view_; }
    const std::string& name() const { return name_; }
    bool fileOpen() const { return fileOpen_; }
    const std::string& pitcherFilePath() const { return settings_.pitcherPath(); }

    void setName(const std::string& utf8) { name_ = utf8; }
    // A box was left: its text is normalised and everything recalculated.
    void setPercent(PitchTable table, int row, const std::string& text);

    // The file dialog of ファイルを開く or the save, through `ask`: asked again (after a message)
    // while its path is too long to remember as the pitcher file (record 26).
    std::optional<std::string> choosePath(const std::function<std::optional<std::string>()>& ask) {
        return core::AskStorablePath(settings_, core::setting::PitcherPath, prompter_, ask);
    }
    // ファイルを開く with the chosen path: true when it was loaded.
    bool open(const std::string& path);
    // Where ファイルを開く and the save dialog start: the remembered pitcher file when it
    // exists, else "ZEPHRON.PIT" in the program folder.
    std::string openDialogStart() const;
    // ファイルに名前を付けて保存, before the dialog: false (with the message) when the name is empty.
    bool nameReadyForSave();
    // The save dialog's starting path: the open file, or the program folder with the name.
    std::string saveDialogStart() const;
    // ファイルに名前を付けて保存 with the chosen path: asks before replacing a file.
    bool saveAs(const std::string& path);
    // ファイルの上書き保存.
    bool overwrite();
    // 新規作成: asks, then clears every box (the name stays).
    bool clear();

  private:
    void recalculate();
    bool write(const std::string& path);
    PitcherRecord recordToWrite() const;

    core::Settings& settings_;
    core::Prompter& prompter_;
    std::string userId_;
    std::int32_t today_;
    std::string name_;
    bool fileOpen_ = false;
    EditorView view_;
};

}  // namespace zephron::pitchers
