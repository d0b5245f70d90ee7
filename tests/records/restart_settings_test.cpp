/*
 * Tests RestartSettingsModel on its own and against a real settings file in a temporary folder.
 * Leaving a box checks the ball's range and reports an error while keeping the text. Text that is
 * not a number becomes 0 with no message. Only digits and backspace are typed. On a confirmed save
 * through a RecordingPrompter, the ten levels are written as 128-byte slots and the settings are
 * read again. An out-of-range box, No or Cancel leave the file untouched.
 */
#include <gtest/gtest.h>

#include "records/model/restart_settings.h"
#include "records_fixture.h"

using namespace zephron::core;
using namespace zephron::records;

namespace zephron::testing {
namespace {

// A restart slot written out by hand: the fourteen 16-bit values, then zero bytes.
Bytes RestartSlot(const std::array<int, 14>& values) {
    // Two bytes per value, so the fourteen values fill the first 28 bytes of the slot.
    Bytes slot;
    for (int v : values)
        putLittle(slot, static_cast<std::uint16_t>(v), 2);
    // Pads to the 128-byte slot size: 28 value bytes, then 100 zero bytes.
    slot.resize(128, 0);
    return slot;
}

// Fixture for the tests that need a settings file: the model is built from `settings` and saves
// back through it.
class RestartDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reads first, so the file exists and later tests can take its bytes as the baseline
        // before any save.
        settings.read();
        ASSERT_TRUE(fileExists(settings.path()));
    }
    // Declared before `settings`, because members are built in declaration order and `settings`
    // needs the folder to exist.
    TempFolder temp;
    Settings settings{temp.folder(), "1.0.0"};
    RecordingPrompter prompter;
};

// The upper limit is ball × 100, except ball 10, whose limit is 1100; 0 is the lower limit and a
// minus sign is refused.
TEST(RestartBoxes, EachBallHasItsRangeAndMessage) {
    const struct {
        int ball;
        const char* text;
        bool accepted;
    } cases[] = {{1, "100", true},     {1, "101", false}, {2, "200", true},   {2, "201", false},
                 {9, "900", true},     {9, "901", false}, {10, "1100", true}, {10, "1101", false},
                 {10, "99999", false}, {3, "0", true},    {4, "-1", false}};
    // All-default rows; the model is rebuilt for each case so one case's box text cannot leak into
    // the next.
    const std::array<RestartRecord, 11> rows{};
    for (const auto& c : cases) {
        RestartSettingsModel model(rows);
        model.setBox(5, c.ball, c.text);
        const auto error = model.leaveBox(5, c.ball);
        // leaveBox returns an empty optional when the text is accepted, so `!error` is true
        // exactly for accepted cases.
        EXPECT_EQ(!error, c.accepted) << c.ball << " " << c.text;
        EXPECT_EQ(model.box(5, c.ball), c.text);  // the text stays for the user to mend
        if (error) {
            // Worked limits: ball 1 gives 100, ball 9 gives 900, ball 10 gives 1100 rather than
            // 1000.
            const int max = c.ball == 10 ? 1100 : c.ball * 100;
            EXPECT_EQ(error->text, "入力可能範囲は(0～" + std::to_string(max) + ")までです");
            EXPECT_EQ(error->title, "入力エラー");
        }
    }
}

// "1x" and "1.5" also become 0, so a leading number is not taken from partly numeric text.
TEST(RestartBoxes, TextThatIsNoNumberBecomesZeroSilently) {
    for (const char* text : {"", "  ", "abc", "1x", "+", "1.5"}) {
        RestartSettingsModel model(std::array<RestartRecord, 11>{});
        model.setBox(2, 3, text);
        EXPECT_FALSE(model.leaveBox(2, 3)) << text;
        EXPECT_EQ(model.box(2, 3), "0") << text;
    }
}

// Only ASCII digits pass: the full-width digit and carriage return are refused like letters and
// signs.
TEST(RestartBoxes, OnlyDigitsAndBackspaceAreTyped) {
    for (char32_t c : {U'0', U'7', U'9', U'\b'})
        EXPECT_TRUE(RestartSettingsModel::AcceptsCharacter(c));
    for (char32_t c : {U'a', U'-', U' ', U'.', U'１', U'\r'})
        EXPECT_FALSE(RestartSettingsModel::AcceptsCharacter(c));
}

// Only level 4 is stored as on, so level 5 proves the other rows open switched off.
TEST_F(RestartDialog, OpensWithTheStoredRowsAndTheBulkButtonsChangeThemAll) {
    RestartRecord row = RestartRecord::Default(4);
    row.on = 1;
    row.thresholds = {10, 20, 30, 40, 50, 60, 70, 80, 90, 1000};
    ASSERT_TRUE(settings.writeRestart(row));
    RestartSettingsModel model(settings);
    EXPECT_TRUE(model.levelOn(4));
    EXPECT_FALSE(model.levelOn(5));
    EXPECT_EQ(model.box(4, 1), "10");
    EXPECT_EQ(model.box(4, 10), "1000");

    model.enableAll();
    for (int level = 1; level <= 10; ++level)
        EXPECT_TRUE(model.levelOn(level));
    model.disableAll();
    for (int level = 1; level <= 10; ++level)
        EXPECT_FALSE(model.levelOn(level));
    // Clearing sets all 100 boxes, ten levels by ten balls, back to "0".
    model.clearScores();
    for (int level = 1; level <= 10; ++level) {
        for (int ball = 1; ball <= 10; ++ball)
            EXPECT_EQ(model.box(level, ball), "0");
    }
}

TEST_F(RestartDialog, YesWritesRecordsElevenToTwentyByteForByte) {
    // Taken before `odd` is written, so `expected` begins from the untouched file and the level 7
    // slot is rebuilt in full below.
    const Bytes before = ReadBytes(settings.path());
    // Index 3 is not the dialog's to change: a stored value stays.
    RestartRecord odd = RestartRecord::Default(7);
    odd.unused = 77;
    ASSERT_TRUE(settings.writeRestart(odd));

    RestartSettingsModel model(settings);
    model.setLevelOn(1, true);
    model.setBox(1, 3, "250");
    model.setBox(1, 10, "1000");
    model.setLevelOn(7, true);
    model.setBox(7, 1, "100");

    // No nextAnswer is set, so the prompter's default answer is what leads to Saved here.
    EXPECT_EQ(model.settei(prompter, settings), RestartSettingsModel::Result::Saved);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].title, "リスタート設定の確認");
    EXPECT_EQ(prompter.shown[0].text, "設定してよろしいですか？");
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(prompter.shown[1].title, "正常終了");
    EXPECT_EQ(prompter.shown[1].text, "設定しました");
    EXPECT_EQ(prompter.shown[1].icon, MessageIcon::Information);
    EXPECT_TRUE(prompter.shown[1].systemModal);

    Bytes expected = before;
    for (int level = 1; level <= 10; ++level) {
        // Slot layout: index 0 holds the record number, level + 10; index 1 the on flag; index 2
        // the level; index 3 the untouched value; indices 4 to 13 hold balls 1 to 10. Ball 3 is at
        // 4 + 2 and ball 10 at 4 + 9.
        std::array<int, 14> values{level + 10, 0, level, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        if (level == 1) {
            values[1] = 1;
            values[4 + 2] = 250;
            values[4 + 9] = 1000;
        }
        if (level == 7) {
            values[1] = 1;
            values[3] = 77;
            values[4] = 100;
        }
        const Bytes slot = RestartSlot(values);
        // Level 1 lands at byte 1280 and level 10 at byte 2432; every byte outside these ten slots
        // must match `before`.
        std::copy(slot.begin(), slot.end(), expected.begin() + (level + 9) * 128);
    }
    EXPECT_EQ(ReadBytes(settings.path()), expected);

    // The settings were read again: the game's rule sees the new rows.
    ASSERT_TRUE(settings.restartRule(1));
    // The rule is indexed by ball: level 1's ball 3 is 250 and level 7's ball 1 is 100. Level 2
    // was never switched on, so it has no rule.
    EXPECT_EQ((*settings.restartRule(1))[3], 250);
    EXPECT_EQ((*settings.restartRule(7))[1], 100);
    EXPECT_FALSE(settings.restartRule(2));
}

// No closes without saving and Cancel keeps the dialog open. Neither writes the file nor makes
// level 2's rule appear, although every level was switched on in the model.
TEST_F(RestartDialog, NoAndCancelLeaveTheFileAsItWas) {
    const Bytes before = ReadBytes(settings.path());
    const struct {
        MessageAnswer answer;
        RestartSettingsModel::Result result;
    } cases[] = {{MessageAnswer::No, RestartSettingsModel::Result::CloseUnsaved},
                 {MessageAnswer::Cancel, RestartSettingsModel::Result::StayOpen}};
    for (const auto& c : cases) {
        RestartSettingsModel model(settings);
        model.enableAll();
        model.setBox(2, 2, "150");
        prompter.nextAnswer = c.answer;
        EXPECT_EQ(model.settei(prompter, settings), c.result);
        EXPECT_EQ(ReadBytes(settings.path()), before);
        EXPECT_FALSE(settings.restartRule(2));
    }
}

// The range check runs before the confirmation question, so the error is the only message shown.
TEST_F(RestartDialog, ABoxOutOfRangeStopsTheSaveBeforeTheQuestion) {
    const Bytes before = ReadBytes(settings.path());
    RestartSettingsModel model(settings);
    // Ball 4's limit is 400, so 401 fails by one.
    model.setBox(6, 4, "401");
    EXPECT_EQ(model.settei(prompter, settings), RestartSettingsModel::Result::StayOpen);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "入力可能範囲は(0～400)までです");
    EXPECT_EQ(ReadBytes(settings.path()), before);
}

}  // namespace
}  // namespace zephron::testing
