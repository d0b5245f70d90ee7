/*
 * Tests the pure match rules: checking a new opponent's name and four address boxes against this
 * PC's own addresses and the rows already listed, reading a handicap text, filling a two-row match
 * board and adding up its totals, and the fixed point choices, order words and countdown text.
 * Each table-driven test runs its cases through one check function. It then compares the error
 * text, the box that is blamed, and the padded result.
 */
#include <gtest/gtest.h>

#include "network/model/match_rules.h"
#include "network/model/match_texts.h"

using namespace zephron::network;

namespace {

TEST(NewOpponentCheck, ChecksInOrderAndPadsTheBoxes) {
    const std::vector<std::string> local{"192.168.0.9", "10.1.1.1"};
    // Known rows use the padded form: each octet is left-justified to three characters, then '|'
    // and the name. The case ending in 7 matches this row and is reported as a duplicate.
    const std::vector<std::string> known{"192.168.0  .7  |jiro      "};
    // The name is checked before any box. In the second case the name holds only spaces and the
    // first box is "x", yet the name error is the one reported.
    const struct {
        const char* name;
        std::array<std::string, 4> boxes;
        const char* error;  // nullptr: accepted
        // Index of the box that is blamed, or -1 when the error concerns no single box: the name,
        // this PC's own address, or a duplicate.
        int badBox;
    } cases[] = {
        {"", {"192", "168", "0", "5"}, "名前を正しく入力してください", -1},
        {"   ", {"x", "168", "0", "5"}, "名前を正しく入力してください", -1},
        {"taro", {"192", "abc", "0", "5"}, "ＩＰアドレスは数値しか使用できません", 1},
        {"taro", {"192", "168", "", "5"}, "ＩＰアドレスは数値しか使用できません", 2},
        {"taro", {"192", "1.5", "0", "5"}, "ＩＰアドレスは数値しか使用できません", 1},
        {"taro", {"256", "168", "0", "5"}, "ＩＰアドレスの値は０～２５５です", 0},
        {"taro", {"192", "168", "0", "-1"}, "ＩＰアドレスの値は０～２５５です", 3},
        // The boxes are checked one after the other: the first bad one decides.
        {"taro", {"300", "x", "0", "5"}, "ＩＰアドレスの値は０～２５５です", 0},
        {"taro", {"192", "168", "0", "9"}, "自分のＰＣのＩＰアドレスは設定できません", -1},
        {"taro", {"192", "168", "0", "7"}, "ＩＰアドレスが重複しています", -1},
        {"taro", {"192", "168", "0", "5"}, nullptr, -1},
        {"taro", {" 192", "168 ", "00", "5"}, nullptr, -1},
    };
    for (const auto& c : cases) {
        const NewOpponentCheck check = CheckNewOpponent(c.name, c.boxes, local, known);
        const std::string label =
            std::string(c.name) + "/" + c.boxes[0] + "." + c.boxes[1] + "." + c.boxes[2] + "." + c.boxes[3];
        if (c.error) {
            ASSERT_TRUE(check.error) << label;
            EXPECT_EQ(check.error->text, c.error) << label;
            EXPECT_EQ(check.badBox, c.badBox) << label;
            // Whatever the error, no address is produced.
            EXPECT_FALSE(check.address) << label;
        } else {
            EXPECT_FALSE(check.error) << label;
            ASSERT_TRUE(check.address) << label;
            // Both accepted cases must give the same padded address. So " 192" and "168 " are
            // trimmed, and "00" is read as 0.
            EXPECT_EQ(check.address->padded(), "192.168.0  .5  ");
            // Each box is given back left-justified to three characters, so "0" becomes "0  ". A
            // full "192" stays as it is.
            EXPECT_EQ(check.paddedBoxes, (std::array<std::string, 4>{"192", "168", "0  ", "5  "}));
        }
    }
    // The box titles come from their own helpers; check.error is compared only on its text here.
    EXPECT_EQ(AddressRangeBox().title, "ＩＰアドレスエラー");
    EXPECT_EQ(NameErrorBox().title, "名前エラー");
}

// 0 and 1000 are both accepted, so the bounds are inclusive. Only a text that is not a number asks
// for the box to be reset to zero; a number out of range keeps its text.
TEST(HandicapCheck, RangeAndNumbers) {
    const struct {
        const char* text;
        const char* error;
        bool reset;
    } cases[] = {
        {"0", nullptr, false},
        {"1000", nullptr, false},
        {"1001", "設定できるハンデは0～1000の範囲です", false},
        {"-1", "設定できるハンデは0～1000の範囲です", false},
        {"", "数値を入力してください", true},
        {"12a", "数値を入力してください", true},
    };
    for (const auto& c : cases) {
        const HandicapCheck check = CheckHandicapText(c.text);
        EXPECT_EQ(check.error.has_value(), c.error != nullptr) << c.text;
        if (check.error && c.error) {
            EXPECT_EQ(check.error->text, c.error);
            // Every handicap error shares this one title.
            EXPECT_EQ(check.error->title, "入力エラー");
        }
        EXPECT_EQ(check.resetToZero, c.reset) << c.text;
    }
}

TEST(MatchBoard, RowsFollowTheBattingOrderAndTotalsAddTheHandicap) {
    // The own side is passed with batting first set to false, so the opponent takes row 0.
    MatchBoard board = FillBoard({"me", 100}, false, {"you", 250}, 70);
    EXPECT_EQ(board.rows[0].name, "you");  // the side batting first is row 1
    EXPECT_EQ(board.rows[0].handicap, 250);
    EXPECT_EQ(board.rows[1].name, "me");
    EXPECT_EQ(board.rows[1].handicap, 100);
    for (const BoardRow& row : board.rows) {
        EXPECT_EQ(row.points, 70);
        // With no cell filled yet, each total is just the handicap.
        EXPECT_EQ(row.total, row.handicap);
        for (const auto& cell : row.cells)
            EXPECT_FALSE(cell);
    }
    board.rows[1].cells[0] = 45;
    board.rows[1].cells[9] = -5;
    ComputeTotals(board);
    // ComputeTotals adds the filled cells to the handicap, and a negative cell counts too: 100 +
    // 45 - 5 = 140.
    EXPECT_EQ(board.rows[1].total, 140);
    // When the own side bats first, it takes row 0.
    EXPECT_EQ(FillBoard({"me", 0}, true, {"you", 0}, 30).rows[0].name, "me");
}

TEST(MatchBoard, PointChoicesAndOrders) {
    const std::vector<int> points = PitchingPointChoices();
    // Only the count and the two ends of the choices are fixed here.
    ASSERT_EQ(points.size(), 13u);
    EXPECT_EQ(points.front(), 30);
    EXPECT_EQ(points.back(), 150);
    EXPECT_TRUE(NamesBatsFirst("先攻"));
    EXPECT_FALSE(NamesBatsFirst("後攻"));
    // The order word must match exactly; a trailing space makes it fail.
    EXPECT_FALSE(NamesBatsFirst("先攻 "));
    EXPECT_EQ(CountdownText(14), "残り14秒で自動的に断ります");
}

}  // namespace
