/*
 * Tests the Shift JIS helpers: fromUtf8 and toUtf8 must map the game's text both ways, characters
 * the code page lacks become a question mark going in and a replacement mark coming out, and
 * prefixLength cuts a byte string to a limit without splitting a two-byte character.
 */
#include "core/sjis.h"

#include <gtest/gtest.h>

using namespace zephron::core;

namespace zephron {
namespace {

TEST(ShiftJis, EncodesAndDecodesTheGamesText) {
    const struct {
        const char* utf8;
        std::string sjis;
    } cases[] = {
        {"ビジター", "\x83\x72\x83\x57\x83\x5E\x81\x5B"},
        {"ABC 123", "ABC 123"},
        {"ﾃｽﾄ", "\xC3\xBD\xC4"},
        {"≒", "\x81\xE0"},
        {"ⅰ", "\xEE\xEF"},  // the code page's preferred one of its two encodings
        {"髙", "\xEE\xE0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sjis::fromUtf8(c.utf8), c.sjis) << c.utf8;
        EXPECT_EQ(sjis::toUtf8(c.sjis), c.utf8) << c.utf8;
    }
    const std::string name = "ホームラン！ 点数:   0点";
    EXPECT_EQ(sjis::toUtf8(sjis::fromUtf8(name)), name);
}

TEST(ShiftJis, HandlesWhatTheCodePageCannotHold) {
    EXPECT_EQ(sjis::fromUtf8("a😀b"), "a?b");
    EXPECT_EQ(sjis::fromUtf8("\xFF"), "?");           // broken UTF-8
    EXPECT_EQ(sjis::toUtf8("\x83"), "\xEF\xBF\xBD");  // lead byte without its trail
    EXPECT_EQ(sjis::toUtf8("\x85\x40"),
              "\xEF\xBF\xBD"
              "@");  // unassigned pair
    EXPECT_EQ(sjis::toUtf8(std::string("\x80", 1)), "\xEF\xBF\xBD");
}

TEST(ShiftJis, PrefixNeverSplitsADoubleByteCharacter) {
    const std::string s = sjis::fromUtf8("aたろう");  // 1 + 3 × 2 bytes
    // The bytes are a at 0, then pairs at 1-2, 3-4 and 5-6: a limit of 4 would cut the pair at 3,
    // so 3 is returned, and a limit of 2 gives 1.
    EXPECT_EQ(sjis::prefixLength(s, 10), 7u);
    EXPECT_EQ(sjis::prefixLength(s, 4), 3u);
    EXPECT_EQ(sjis::prefixLength(s, 2), 1u);
    EXPECT_EQ(sjis::prefixLength(s, 0), 0u);
}

}  // namespace
}  // namespace zephron
