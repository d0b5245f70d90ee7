/*
 * Tests the tables in core/pitch_tables. PitchName joins speed, stop and special name parts, names
 * the plain balls directly, and can collect error names for out-of-range fields. Speed types
 * convert to single-character codes and back. speedInfo holds types 0 to 7 and their serious
 * versions 10 to 17.
 */
#include "core/pitch_tables.h"

#include <gtest/gtest.h>

using namespace zephron::core;

namespace zephron {
namespace {

// Narrows each argument to the record's 16-bit fields, in the order speed, stop, special.
PitchRecord P(int speed, int stop, int special) {
    return {static_cast<std::int16_t>(speed), static_cast<std::int16_t>(stop),
            static_cast<std::int16_t>(special)};
}

// Speeds 1 and 11 give the same name, in line with the shared namePart checked below. All-zero
// pitches get a whole-ball name that depends on whether speed is 0 or 10.
TEST(PitchName, ComposesThePartsOrNamesThePlainBalls) {
    const struct {
        PitchRecord pitch;
        const char* name;
    } cases[] = {
        {P(0, 0, 0), "ただの棒球"},
        {P(10, 0, 0), "本気の棒球"},
        {P(11, 0, 0), "ハイスピード魔球"},
        {P(1, 0, 0), "ハイスピード魔球"},
        {P(3, 1, 1), "スピードダウンストップ消える魔球"},
        {P(1, 2, 1), "ハイスピード２回ストップ消える魔球"},
        {P(0, 0, 8), "ブーメラン魔球"},
        {P(0, 3, 0), "３回ストップ魔球"},
        {P(17, 0, 9), "伸びる２回戻るワープ魔球"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PitchName(c.pitch), c.name);
}

// Speed 8 and special 10 lie outside their tables, so only the stop part stays in the name. Errors
// are listed in field order: speed, stop, special.
TEST(PitchName, OutOfRangeFieldsAddNothingAndReportTheirErrorNames) {
    std::vector<std::string> errors;
    EXPECT_EQ(PitchName(P(8, 1, 10), &errors), "ストップ魔球");
    EXPECT_EQ(errors, (std::vector<std::string>{"スピードエラー", "魔球エラー"}));
    errors.clear();
    EXPECT_EQ(PitchName(P(2, 4, 1), &errors), "超！ハイスピード消える魔球");
    EXPECT_EQ(errors, (std::vector<std::string>{"ストップエラー"}));
}

// Digits '0' to '7' are types 0 to 7. Serious types 10 to 17 use 'J' for 10 and then 'A' to 'G'.
// Unknown characters give -1, including lowercase 'j' and NUL. Unknown types give an empty
// optional.
TEST(SpeedCodes, ConvertBothWaysForEveryTypeAndRejectTheRest) {
    const char* codes = "01234567";
    const char* serious = "JABCDEFG";
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(SpeedCodeToType(codes[t]), t);
        EXPECT_EQ(SpeedCodeToType(serious[t]), t + 10);
        EXPECT_EQ(SpeedTypeToCode(t), codes[t]);
        EXPECT_EQ(SpeedTypeToCode(t + 10), serious[t]);
    }
    for (char c : {'X', '8', '9', 'H', 'j', ' ', '\0'})
        EXPECT_EQ(SpeedCodeToType(c), -1) << c;
    for (int t : {-1, 8, 9, 18})
        EXPECT_FALSE(SpeedTypeToCode(t).has_value()) << t;
}

// Types 8 and 9 lie in the gap between the two ranges and have no entry.
TEST(SpeedTable, SeriousTypesShareTheNamePartAndAreFaster) {
    for (int t = 0; t < 8; ++t) {
        const SpeedInfo* normal = speedInfo(t);
        const SpeedInfo* serious = speedInfo(t + 10);
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(serious, nullptr);
        EXPECT_STREQ(normal->namePart, serious->namePart);
        EXPECT_EQ(normal->rule, serious->rule);
        EXPECT_GT(serious->kmPerHour, normal->kmPerHour);
    }
    EXPECT_EQ(speedInfo(8), nullptr);
    EXPECT_EQ(speedInfo(9), nullptr);
}

}  // namespace
}  // namespace zephron
