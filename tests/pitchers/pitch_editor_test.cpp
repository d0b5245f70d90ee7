// The pitcher editor's rules: the budget, the warnings and menus, the author check, the files.
#include <gtest/gtest.h>

#include <fstream>

#include "core/settings_keys.h"
#include "core/user_stamp.h"
#include "pitcher_files.h"
#include "pitchers/model/pitch_editor.h"

using namespace zephron;
using namespace zephron::pitchers;
using zephron::pitchers::test::OneKindPitcher;
using zephron::pitchers::test::TempFolder;

namespace {

// Passed to every editor as the current date. The saved creation date and stamp are compared
// against this same value.
constexpr std::int32_t kToday = 46369;

// One box edit: which table, which row, and the value typed into it.
struct Percent {
    PitchTable table;
    int row;
    int value;
};

// Settings live in the test's own folder and are read in SetUp before any editor is built. The
// editor helper defaults to one user id so the author check can be tried with another.
class EditorTest : public ::testing::Test {
  protected:
    TempFolder folder{"editor"};
    core::Settings settings{folder.path.string(), "1.0.0"};
    core::RecordingPrompter prompter;

    void SetUp() override { settings.read(); }
    PitchEditor editor(const std::string& userId = "ABC123") { return {settings, prompter, userId, kToday}; }
};

// The value is turned into text, as if typed, so it passes through the same parsing as user input.
void apply(PitchEditor& e, const std::vector<Percent>& percents) {
    for (const Percent& p : percents)
        e.setPercent(p.table, p.row, std::to_string(p.value));
}

}  // namespace

// A table warns when its rows do not add up to 100, so a new editor, with every row at 0, warns on
// all three. The power warning appears when remaining falls below zero, but not at exactly zero.
// In "one point over", 99 % of row 5 costs 396 and なし costs 100, leaving 4, so 1 % of row 6 costs
// 5 and remaining is -1. Save As is enabled only when there is no warning.
TEST_F(EditorTest, BudgetWarningsAndSaveMenusFollowThePercentages) {
    using T = PitchTable;
    struct Case {
        const char* what;
        std::vector<Percent> percents;
        int remaining;
        bool speedWarning, stopWarning, specialWarning, powerWarning;
    };
    const std::vector<Case> cases = {
        {"a new editor", {}, 500, true, true, true, false},
        {"only free rows",
         {{T::Speed, 3, 100}, {T::Stop, 2, 100}, {T::Special, 1, 100}},
         500,
         false,
         false,
         false,
         false},
        {"free rows, 分身",
         {{T::Speed, 3, 100}, {T::Stop, 2, 100}, {T::Special, 2, 100}},
         500,
         false,
         false,
         false,
         false},
        {"フォーク, ０回, 消える２",
         {{T::Speed, 6, 100}, {T::Stop, 0, 100}, {T::Special, 7, 100}},
         500 - 1300,
         false,
         false,
         false,
         true},
        // 500 exactly: 100 % ランダムスピード (400) and 100 % なし (100), free stops.
        {"exactly the budget",
         {{T::Speed, 5, 100}, {T::Stop, 2, 100}, {T::Special, 0, 100}},
         0,
         false,
         false,
         false,
         false},
        {"one point over",
         {{T::Speed, 5, 99}, {T::Speed, 6, 1}, {T::Stop, 2, 100}, {T::Special, 0, 100}},
         -1,
         false,
         false,
         false,
         true},
        {"speed at 99 %",
         {{T::Speed, 0, 99}, {T::Stop, 2, 100}, {T::Special, 1, 100}},
         401,
         true,
         false,
         false,
         false},
        {"costs add up by row",
         {{T::Speed, 0, 50}, {T::Speed, 1, 50}, {T::Stop, 3, 100}, {T::Special, 1, 100}},
         500 - 150 - 200,
         false,
         false,
         false,
         false},
        {"half 消える２, half ブーメラン",
         {{T::Speed, 3, 100}, {T::Stop, 2, 100}, {T::Special, 7, 50}, {T::Special, 8, 50}},
         500 - 250 - 100,
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        PitchEditor e = editor();
        apply(e, c.percents);
        const EditorView& v = e.view();
        EXPECT_EQ(v.remaining, c.remaining) << c.what;
        EXPECT_EQ(v.tables[0].warning, c.speedWarning) << c.what;
        EXPECT_EQ(v.tables[1].warning, c.stopWarning) << c.what;
        EXPECT_EQ(v.tables[2].warning, c.specialWarning) << c.what;
        EXPECT_EQ(v.powerWarning, c.powerWarning) << c.what;
        const bool clean = !c.speedWarning && !c.stopWarning && !c.specialWarning && !c.powerWarning;
        EXPECT_EQ(v.saveAsEnabled, clean) << c.what;
        EXPECT_FALSE(v.overwriteEnabled) << c.what << ": no file is open";
    }
}

// Anything outside 0 to 100 or not plain digits becomes "0", and leading zeros are dropped. Speed
// row 1 uses 2 points per percent, so "007" shows as 7 and consumes 14.
TEST_F(EditorTest, ABoxLeftWithAnOddValueBecomesAPlainNumberOrZero) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"101", "0"},   {"-5", "0"}, {"007", "7"},
                                                                    {"100", "100"}, {"", "0"},   {"abc", "0"},
                                                                    {"0", "0"},     {"1e2", "0"}};
    for (const auto& [typed, shown] : cases) {
        PitchEditor e = editor();
        e.setPercent(PitchTable::Speed, 1, typed);
        EXPECT_EQ(e.view().tables[0].percent[1], shown) << typed;
        EXPECT_EQ(e.view().tables[0].consumed[1], std::stoi(shown) * 2) << typed;
    }
}

// The name is trimmed before it is proposed for the save dialog and stored. After Save As the
// caption is the bare path, and overwrite stays off until the file is opened. The record keeps a
// budget of 500, today's date, and a stamp built from the author's id and that date.
TEST_F(EditorTest, SavedFileOpensForItsAuthorAndNoOneElse) {
    const std::string path = folder.file("剛腕.PIT");
    {
        PitchEditor e = editor("ABC123");
        e.setName("  剛腕 ");
        apply(e, {{PitchTable::Speed, 2, 100}, {PitchTable::Stop, 2, 100}, {PitchTable::Special, 1, 100}});
        ASSERT_TRUE(e.nameReadyForSave());
        EXPECT_EQ(e.saveDialogStart(), folder.file("剛腕.PIT"));
        ASSERT_TRUE(e.saveAs(path));
        EXPECT_EQ(e.view().caption, path);
        EXPECT_FALSE(e.view().overwriteEnabled) << "a saved new pitcher is not an open file";
        EXPECT_EQ(settings.pitcherPath(), path);
    }
    const auto read = ReadPitcherFile(path);
    ASSERT_TRUE(read.record);
    EXPECT_EQ(read.record->trimmedName(), "剛腕");
    EXPECT_EQ(read.record->budget, 500);
    EXPECT_EQ(read.record->creationDate, kToday);
    EXPECT_EQ(read.record->stamp, core::UserStamp("ABC123", kToday));

    // Opening as the author enables overwrite, and the caption gains the editor prefix.
    PitchEditor author = editor("ABC123");
    ASSERT_TRUE(author.open(path));
    EXPECT_EQ(author.name(), "剛腕");
    EXPECT_EQ(author.view().tables[0].percent[2], "100");
    EXPECT_TRUE(author.view().overwriteEnabled);
    EXPECT_EQ(author.view().caption, "＜ピッチャーエディター＞ - " + path);

    // The stranger's own name is set first, so the test can show that a refused open leaves the
    // editor's state unchanged.
    PitchEditor stranger = editor("XYZ999");
    stranger.setName("前のまま");
    prompter.shown.clear();
    EXPECT_FALSE(stranger.open(path));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "作成者エラー");
    EXPECT_EQ(prompter.shown[0].text,
              "このピッチャーの作成者ではないので、\nデータを操作することは出来ません。");
    EXPECT_EQ(stranger.name(), "前のまま");
    EXPECT_FALSE(stranger.fileOpen());
    EXPECT_EQ(settings.pitcherPath(), path) << "the chosen path is remembered even when refused";
}

// A record written by WritePitcherFile carries no author, so any id, including an empty one, may
// open it.
TEST_F(EditorTest, AFileWithoutAnAuthorOpensForEveryone) {
    const std::string path = folder.file("free.PIT");
    ASSERT_TRUE(WritePitcherFile(path, OneKindPitcher(0, 0, 0)));
    for (const char* id : {"ABC123", "OTHER1", ""}) {
        PitchEditor e = editor(id);
        EXPECT_TRUE(e.open(path)) << id;
    }
}

TEST_F(EditorTest, OverwriteClearAndTheNameCheck) {
    const std::string path = folder.file("w.PIT");
    ASSERT_TRUE(WritePitcherFile(path, OneKindPitcher(1, 1, 1, "ウワガキ")));
    PitchEditor e = editor();
    ASSERT_TRUE(e.open(path));
    // Row 1 at 50 % plus row 0 at 0 % adds up to 50, so overwrite turns off. Setting row 0 to 50
    // brings the table back to 100.
    e.setPercent(PitchTable::Speed, 1, "50");
    EXPECT_FALSE(e.view().overwriteEnabled) << "the speed table adds up to 50";
    e.setPercent(PitchTable::Speed, 0, "50");
    ASSERT_TRUE(e.overwrite());
    EXPECT_EQ(ReadPitcherFile(path).record->speed[0], 50);

    // Answering No keeps every box. Answering Yes sets all rows of all three tables to "0" and
    // keeps the name. Both saves are then disabled, because each table now warns, and the caption
    // loses the path.
    prompter.nextAnswer = core::MessageAnswer::No;
    EXPECT_FALSE(e.clear());
    EXPECT_EQ(e.view().tables[0].percent[0], "50");
    prompter.nextAnswer = core::MessageAnswer::Yes;
    ASSERT_TRUE(e.clear());
    EXPECT_EQ(prompter.shown.back().title, "クリアの確認");
    for (int t = 0; t < 3; ++t) {
        for (int row = 0; row < TableRowCount(static_cast<PitchTable>(t)); ++row)
            EXPECT_EQ(e.view().tables[t].percent[row], "0");
    }
    EXPECT_EQ(e.name(), "ウワガキ");
    EXPECT_FALSE(e.view().overwriteEnabled);
    EXPECT_FALSE(e.view().saveAsEnabled);
    EXPECT_EQ(e.view().caption, "＜ピッチャーエディター＞");

    // A name of only spaces counts as empty, and the check shows its error message.
    e.setName("   ");
    EXPECT_FALSE(e.nameReadyForSave());
    EXPECT_EQ(prompter.shown.back().title, "ピッチャー名エラー");
    EXPECT_EQ(prompter.shown.back().text, "ピッチャー名を入力してください");
}

// Save As onto an existing file asks first. No leaves the old record in place, and Yes replaces
// it.
TEST_F(EditorTest, SavingOverAnExistingFileAsksFirst) {
    const std::string path = folder.file("keep.PIT");
    ASSERT_TRUE(WritePitcherFile(path, OneKindPitcher(1, 1, 1, "もとの")));
    PitchEditor e = editor();
    e.setName("あたらしい");
    apply(e, {{PitchTable::Speed, 3, 100}, {PitchTable::Stop, 2, 100}, {PitchTable::Special, 1, 100}});
    prompter.nextAnswer = core::MessageAnswer::No;
    EXPECT_FALSE(e.saveAs(path));
    EXPECT_EQ(prompter.shown.back().text, "上書きしてもよろしいですか？");
    EXPECT_EQ(ReadPitcherFile(path).record->trimmedName(), "もとの");
    prompter.nextAnswer = core::MessageAnswer::Yes;
    EXPECT_TRUE(e.saveAs(path));
    EXPECT_EQ(ReadPitcherFile(path).record->trimmedName(), "あたらしい");
}

// The message must name 258, the byte size the FTP test also requires of an encoded record. A
// 13-byte text file cannot have that size.
TEST_F(EditorTest, AFileThatIsNoPitcherIsRefusedWithItsReason) {
    const std::string path = folder.file("bad.PIT");
    { std::ofstream(path) << "not a pitcher"; }
    PitchEditor e = editor();
    EXPECT_FALSE(e.open(path));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().title, kPitcherFileErrorTitle);
    EXPECT_NE(prompter.shown.back().text.find("258"), std::string::npos);
}
