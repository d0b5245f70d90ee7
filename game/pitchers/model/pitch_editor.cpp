/*
 * Keeps the state behind the pitcher editor window: the text of each percentage box in the three
 * tables, what each row consumes from the power budget, the warnings, which save commands are
 * enabled and the caption. Every change to the boxes, whether typed, loaded from a file or
 * cleared, ends in recalculate, so the view's totals and flags follow the texts. The file commands
 * go through ReadPitcherFile and WritePitcherFile, show problems through the prompter and remember
 * the last path in the settings. fileOpen_ is set only by a successful open and reset by clear,
 * and together with the warnings it decides whether overwriting is offered.
 */
#include "pitchers/model/pitch_editor.h"

#include <filesystem>

#include "core/program_folder.h"
#include "core/settings_keys.h"
#include "core/user_stamp.h"

namespace zephron::pitchers {
namespace {

// Costs are power points per 1 % of a row: a row consumes its percentage times this cost, so a row
// with cost 0 is free.
constexpr TableRow kSpeedRowsTable[] = {{"ノーマル", 1},       {"ハイスピード", 2},   {"超！ハイスピード", 4},
                                        {"スピードダウン", 0}, {"スピードアップ", 2}, {"ランダムスピード", 4},
                                        {"フォーク", 5},       {"伸びる", 5}};
constexpr TableRow kStopRowsTable[] = {{"０回", 3}, {"１回", 1}, {"２回", 0}, {"３回", 2}};
constexpr TableRow kSpecialRowsTable[] = {
    {"なし", 1},       {"消える", 0},       {"分身", 0},     {"分身２", 3},     {"ワープ", 4},
    {"戻るワープ", 3}, {"戻るワープ２", 4}, {"消える２", 5}, {"ブーメラン", 2}, {"２回戻るワープ", 5}};

// Turns a table into its slot in EditorView::tables; the enum values 0-2 are the slots.
int index(PitchTable t) {
    return static_cast<int>(t);
}

// The order in which every loop here visits the tables.
constexpr PitchTable kTables[] = {PitchTable::Speed, PitchTable::Stop, PitchTable::Special};

}  // namespace

// Any value other than Speed and Stop falls to the Special rows, here and in the three lookups
// below.
const TableRow* TableRows(PitchTable table) {
    switch (table) {
        case PitchTable::Speed:
            return kSpeedRowsTable;
        case PitchTable::Stop:
            return kStopRowsTable;
        default:
            return kSpecialRowsTable;
    }
}

int TableRowCount(PitchTable table) {
    switch (table) {
        case PitchTable::Speed:
            return kSpeedRows;
        case PitchTable::Stop:
            return kStopRows;
        default:
            return kSpecialRows;
    }
}

const char* TableCaption(PitchTable table) {
    switch (table) {
        case PitchTable::Speed:
            return "スピード";
        case PitchTable::Stop:
            return "ストップ";
        default:
            return "特殊";
    }
}

const char* TableWarningText(PitchTable table) {
    switch (table) {
        case PitchTable::Speed:
            return "スピードの割り振りを１００％にして下さい";
        case PitchTable::Stop:
            return "ストップの割り振りを１００％にして下さい";
        default:
            return "特殊の割り振りを１００％にして下さい";
    }
}

// Example: " 050 " trims to "050" and comes back as "50"; "+7" gives "7" and "-0" gives "0", while
// "-3", "101", "1.5", "abc" and a blank text all give "0". The six-digit cap keeps std::stoi far
// from int overflow.
std::string NormalisePercentText(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "0";
    const auto last = text.find_last_not_of(' ');
    std::string t = text.substr(first, last - first + 1);
    bool negative = false;
    // A leading '+' is simply dropped; a '-' is accepted only before zero.
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos)
        return "0";
    const int value = std::stoi(t);
    if (negative && value != 0)
        return "0";
    if (value > 100)
        return "0";
    return std::to_string(value);
}

PitchEditor::PitchEditor(core::Settings& settings, core::Prompter& prompter, std::string userId,
                         std::int32_t today)
    : settings_(settings), prompter_(prompter), userId_(std::move(userId)), today_(today) {
    // Every used row starts at "0", so a new editor shows all three table warnings and both saves
    // disabled.
    for (PitchTable t : kTables) {
        for (int row = 0; row < TableRowCount(t); ++row)
            view_.tables[index(t)].percent[row] = "0";
    }
    recalculate();
}

// A row outside the table is ignored without recalculating.
void PitchEditor::setPercent(PitchTable table, int row, const std::string& text) {
    if (row < 0 || row >= TableRowCount(table))
        return;
    view_.tables[index(table)].percent[row] = NormalisePercentText(text);
    recalculate();
}

// Derives every number and flag of the view from the box texts. Example: 100 % on Speed row 0
// (cost 1), Stop row 0 (cost 3) and Special row 0 (cost 1) consume 100 + 300 + 100 = 500, leaving
// 0 of the budget and no power warning.
void PitchEditor::recalculate() {
    int consumed = 0;
    bool anyWarning = false;
    for (PitchTable t : kTables) {
        TableView& tv = view_.tables[index(t)];
        tv.percentTotal = 0;
        tv.consumedTotal = 0;
        for (int row = 0; row < TableRowCount(t); ++row) {
            // Normalised again because open puts the file's raw numbers into the boxes; a stored
            // -5 or 150 becomes "0" here, so std::stoi only ever sees 0-100.
            tv.percent[row] = NormalisePercentText(tv.percent[row]);
            const int p = std::stoi(tv.percent[row]);
            tv.consumed[row] = p * TableRows(t)[row].cost;
            tv.percentTotal += p;
            tv.consumedTotal += tv.consumed[row];
        }
        // A table warns unless its own percentages add up to exactly 100; the power warning is
        // separate and fires only when consumption exceeds the budget.
        tv.warning = tv.percentTotal != 100;
        anyWarning = anyWarning || tv.warning;
        consumed += tv.consumedTotal;
    }
    view_.remaining = kPowerBudget - consumed;
    view_.powerWarning = view_.remaining < 0;
    anyWarning = anyWarning || view_.powerWarning;
    // Saving under a new name needs no warning at all; overwriting also needs an opened file.
    view_.saveAsEnabled = !anyWarning;
    view_.overwriteEnabled = !anyWarning && fileOpen_;
}

// Falls back to the default file when nothing is remembered or the remembered file no longer
// exists.
std::string PitchEditor::openDialogStart() const {
    const std::string& remembered = settings_.pitcherPath();
    if (!remembered.empty() && core::fileExists(remembered))
        return remembered;
    return core::ProgramFile(settings_.programFolder(), "ZEPHRON.PIT");
}

bool PitchEditor::open(const std::string& path) {
    // The path is remembered before reading, so even a file that fails to load becomes the
    // remembered pitcher path.
    settings_.write(core::setting::PitcherPath, path);
    const PitcherFileRead read = ReadPitcherFile(path);
    if (!read.record) {
        prompter_.ask(
            {kPitcherFileErrorTitle, read.problem, core::MessageIcon::Error, core::MessageButtons::Ok, true});
        return false;
    }
    const PitcherRecord& r = *read.record;
    // Only a record with no author stamp, or one whose stamp matches this user with the file's own
    // creation date, may be edited; any other is refused before the editor's state changes.
    const bool allowed =
        r.stamp == core::kNoAuthorStamp || r.stamp == core::UserStamp(userId_, r.creationDate);
    if (!allowed) {
        prompter_.ask({"作成者エラー",
                       "このピッチャーの作成者ではないので、\nデータを操作することは出来ません。",
                       core::MessageIcon::Error, core::MessageButtons::Ok, true});
        return false;
    }
    name_ = r.trimmedName();
    // Pointers to the stored tables in the same order as kTables, so index(t) picks the matching
    // one.
    const std::array<const std::array<std::int16_t, 10>*, 3> stored{&r.speed, &r.stop, &r.special};
    for (PitchTable t : kTables) {
        for (int row = 0; row < TableRowCount(t); ++row)
            view_.tables[index(t)].percent[row] = std::to_string((*stored[index(t)])[row]);
    }
    // Set before recalculate so overwriteEnabled already counts the open file.
    fileOpen_ = true;
    recalculate();
    view_.caption = std::string(kEditorCaption) + " - " + path;
    return true;
}

bool PitchEditor::nameReadyForSave() {
    // Wrapping the name in a PitcherRecord reuses its trimming, so a name of only spaces, tabs or
    // line breaks counts as empty.
    if (PitcherRecord{name_}.trimmedName().empty()) {
        prompter_.ask({"ピッチャー名エラー", "ピッチャー名を入力してください", core::MessageIcon::Error,
                       core::MessageButtons::Ok});
        return false;
    }
    return true;
}

std::string PitchEditor::saveDialogStart() const {
    if (fileOpen_)
        return settings_.pitcherPath();
    return core::ProgramFile(settings_.programFolder(), PitcherRecord{name_}.trimmedName() + ".PIT");
}

bool PitchEditor::saveAs(const std::string& path) {
    // A disabled command or an empty name stops here; nameReadyForSave has already shown its
    // message.
    if (!view_.saveAsEnabled || !nameReadyForSave())
        return false;
    if (core::fileExists(path)) {
        const core::MessageAnswer answer =
            prompter_.ask({"同名のファイルが存在します", "上書きしてもよろしいですか？",
                           core::MessageIcon::Question, core::MessageButtons::YesNo});
        if (answer != core::MessageAnswer::Yes)
            return false;
    }
    if (!write(path))
        return false;
    // write has remembered this path, so a later overwrite targets this file; the caption is the
    // bare path, without the editor caption that open puts in front.
    view_.caption = path;
    return true;
}

bool PitchEditor::overwrite() {
    if (!view_.overwriteEnabled)
        return false;
    // The path set by the last open or successful write.
    const std::string path = settings_.pitcherPath();
    if (!write(path))
        return false;
    view_.caption = path;
    return true;
}

bool PitchEditor::clear() {
    const core::MessageAnswer answer =
        prompter_.ask({"クリアの確認", "値をクリアしてもよろしいですか？", core::MessageIcon::Question,
                       core::MessageButtons::YesNo});
    if (answer != core::MessageAnswer::Yes)
        return false;
    for (PitchTable t : kTables) {
        for (int row = 0; row < TableRowCount(t); ++row)
            view_.tables[index(t)].percent[row] = "0";
    }
    // Closing the file disables overwriting; name_ is left as it was.
    fileOpen_ = false;
    recalculate();
    view_.caption = kEditorCaption;
    return true;
}

// Builds the record from the view: the trimmed name, always kPowerBudget whatever the loaded file
// held, and a creation date and stamp from today and the current user, so a saved file belongs to
// whoever saved it.
PitcherRecord PitchEditor::recordToWrite() const {
    PitcherRecord r;
    r.name = PitcherRecord{name_}.trimmedName();
    r.budget = kPowerBudget;
    std::array<std::array<std::int16_t, 10>*, 3> target{&r.speed, &r.stop, &r.special};
    for (PitchTable t : kTables) {
        // Every text here has passed NormalisePercentText, so each value is 0-100 and fits int16;
        // slots past a table's row count stay 0.
        for (int row = 0; row < TableRowCount(t); ++row)
            (*target[index(t)])[row] =
                static_cast<std::int16_t>(std::stoi(view_.tables[index(t)].percent[row]));
    }
    r.creationDate = today_;
    r.stamp = core::UserStamp(userId_, today_);
    return r;
}

bool PitchEditor::write(const std::string& path) {
    // The new file replaces the old one whole.
    if (!WritePitcherFile(path, recordToWrite())) {
        prompter_.ask({"ピッチャーファイルの保存", "ピッチャーファイルに保存できませんでした",
                       core::MessageIcon::Error, core::MessageButtons::Ok});
        return false;
    }
    // Only a successful write is remembered as the pitcher path.
    settings_.write(core::setting::PitcherPath, path);
    return true;
}

}  // namespace zephron::pitchers
