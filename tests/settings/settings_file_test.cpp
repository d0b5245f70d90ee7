/*
 * Tests the slot format of the settings file and the functions that encode, decode, write and read
 * it. Each record is a 128-byte slot at offset (key - 1) * 128. Text slots hold the key, a byte
 * length and Shift-JIS text; restart slots hold fourteen two-byte little-endian integers. Expected
 * bytes come from the fixture's TextSlot, RestartSlot and Join, which build slots without the
 * encoder under test. WriteSetting and WriteRestartRecord change one slot in place and pad a short
 * file with zero slots. ReadSettingsRecords returns each slot in file order.
 */
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings_fixture.h"

using namespace zephron::core;

namespace zephron {
namespace {

using testing::DefaultRestartSlot;
using testing::Join;
using testing::ReadBytes;
using testing::RestartSlot;
using testing::SlotOf;
using testing::TempFolder;
using testing::TextSlot;
using testing::WriteBytes;

// Each value must round-trip: UTF-8 in, exactly the expected Shift-JIS slot out, and decoding that
// slot gives back both the key and the original UTF-8. An empty value gives a slot with length 0.
TEST(SettingsRecord, TextRecordsAreKeyLengthAndShiftJisBytes) {
    const struct {
        int key;
        const char* utf8;
        std::string sjis;
    } cases[] = {
        {3, "1", "1"},
        {23, "VIS000", "VIS000"},
        {2, "", ""},
        {1, "/home/わたし/ランキング.RNK",
         "/home/\x82\xED\x82\xBD\x82\xB5/\x83\x89\x83\x93\x83\x4C\x83\x93\x83\x4F.RNK"},
        {26, "C:\\表\\ZEPHRON.PIT", "C:\\\x95\x5C\\ZEPHRON.PIT"},  // a trail byte that looks like '\'
        {27, "ﾊﾞｰｼﾞｮﾝ", "\xCA\xDE\xB0\xBC\xDE\xAE\xDD"},
    };
    for (const auto& c : cases) {
        const auto encoded = EncodeTextRecord(c.key, c.utf8);
        ASSERT_TRUE(encoded) << c.utf8;
        EXPECT_EQ(*encoded, TextSlot(c.key, c.sjis)) << c.utf8;
        const SettingsRecord decoded = DecodeSettingsRecord(encoded->data(), encoded->size());
        EXPECT_EQ(decoded.key, c.key);
        EXPECT_EQ(decoded.text, c.utf8);
    }
}

// Key and length take 4 of the 128 bytes, leaving 124 for text. 124 ASCII characters fit and 125
// do not. 62 two-byte characters make 124 bytes and fit; one extra 'a' makes 125 and is refused.
TEST(SettingsRecord, RefusesValuesTheSlotOrTheCodePageCannotHold) {
    const struct {
        std::string utf8;
        bool fits;
    } cases[] = {
        {std::string(124, 'a'), true},
        {std::string(125, 'a'), false},
        {[] {
             std::string s;
             for (int i = 0; i < 62; ++i)
                 s += "あ";  // 124 bytes in Shift-JIS
             return s;
         }(),
         true},
        {[] {
             std::string s = "a";
             for (int i = 0; i < 62; ++i)
                 s += "あ";
             return s;
         }(),
         false},
        {"a😀b", false},     // no such character in the code page
        {"波〜線", false},  // would come back as a different character
        {"\xFF", false},    // broken UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeTextRecord(1, c.utf8).has_value(), c.fits) << c.utf8;
}

// The slot's integer order is key, on, level, unused, then the ten thresholds, each low byte
// first. The -1 checks that a negative threshold survives the round trip.
TEST(SettingsRecord, RestartRowsAreFourteenLittleEndianIntegers) {
    RestartRecord row;
    row.key = 13;
    row.on = 1;
    row.level = 3;
    row.unused = 0;
    row.thresholds = {10, 200, 300, -1, 0, 600, 700, 800, 900, 1100};
    const Bytes encoded = EncodeRestartRecord(row);
    EXPECT_EQ(encoded, RestartSlot({13, 1, 3, 0, 10, 200, 300, -1, 0, 600, 700, 800, 900, 1100}));
    const SettingsRecord decoded = DecodeSettingsRecord(encoded.data(), encoded.size());
    EXPECT_EQ(decoded.key, 13);
    EXPECT_EQ(decoded.row, row);

    // toThresholds is indexed by ball number. Entry 0 is 0 here, and entry n holds thresholds[n -
    // 1].
    const RestartThresholds t = row.toThresholds();
    EXPECT_EQ(t[0], 0);
    for (int ball = 1; ball <= 10; ++ball)
        EXPECT_EQ(t[ball], row.thresholds[ball - 1]) << ball;
    // Restart rows for levels 1-10 sit under keys 11-20, so level 7's default row has key 17, is
    // off, and is zero apart from its level.
    EXPECT_EQ(RestartRecord::Default(7).key, 17);
    EXPECT_EQ(EncodeRestartRecord(RestartRecord::Default(7)), DefaultRestartSlot(7));
}

// Decoding a damaged slot clamps to what the buffer holds rather than failing.
TEST(SettingsRecord, DamagedSlotsDecodeAsFarAsTheyGo) {
    // A length far past the slot takes the rest of the slot.
    Bytes slot = TextSlot(23, std::string(124, 'Z'));
    // Bytes 2-3 are the length, here set to 0xFFFF, far past the 124 bytes of text room.
    slot[2] = 0xFF;
    slot[3] = 0xFF;
    EXPECT_EQ(DecodeSettingsRecord(slot.data(), slot.size()).text, std::string(124, 'Z'));

    // A short last slot (a file cut off) reads what is there.
    const Bytes full = TextSlot(35, "1");
    // 5 bytes hold the key, length 1 and the one text byte. With 4 bytes the text is cut off and
    // reads as empty. With 1 byte only the key's low byte is there.
    EXPECT_EQ(DecodeSettingsRecord(full.data(), 5).text, "1");
    EXPECT_EQ(DecodeSettingsRecord(full.data(), 4).text, "");
    EXPECT_EQ(DecodeSettingsRecord(full.data(), 1).key, 35);  // the high byte reads as zero
}

// Each test gets its own temporary folder; `ini` names a file in it that does not exist until a
// test writes it.
class SettingsFileWrite : public ::testing::Test {
  protected:
    TempFolder temp;
    std::string ini = temp.file("ZEPHRON.INI");

    // All 35 slots: text keys hold their key number as text, rows their defaults.
    static Bytes fullFile() {
        std::vector<Bytes> slots;
        for (int key = 1; key <= 35; ++key)
            slots.push_back(key >= 11 && key <= 20 ? DefaultRestartSlot(key - 10)
                                                   : TextSlot(key, "value " + std::to_string(key)));
        return Join(slots);
    }
};

TEST_F(SettingsFileWrite, RewritesOneSlotInPlaceAndNothingElse) {
    const Bytes before = fullFile();
    WriteBytes(ini, before);
    ASSERT_TRUE(WriteSetting(ini, 3, "4"));
    Bytes expected = before;
    const Bytes slot = TextSlot(3, "4");
    // Key 3 starts at (3 - 1) * 128 = 256.
    std::copy(slot.begin(), slot.end(), expected.begin() + 2 * 128);
    EXPECT_EQ(ReadBytes(ini), expected);

    RestartRecord row = RestartRecord::Default(5);
    row.on = 1;
    row.thresholds[9] = 1000;
    ASSERT_TRUE(WriteRestartRecord(ini, row));
    // Level 5's row is key 15. thresholds[9] is the last of the fourteen integers.
    const Bytes rowSlot = RestartSlot({15, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1000});
    // Key 15 starts at (15 - 1) * 128 = 1792.
    std::copy(rowSlot.begin(), rowSlot.end(), expected.begin() + 14 * 128);
    EXPECT_EQ(ReadBytes(ini), expected);
}

// The whole slot is rewritten, so the bytes past the shorter text are zeros again. The file is
// still just one slot long.
TEST_F(SettingsFileWrite, AShorterValueLeavesNoTraceOfTheLongerOne) {
    ASSERT_TRUE(WriteSetting(ini, 1, "/a/very/long/path/to/ZEPHRON.RNK"));
    ASSERT_TRUE(WriteSetting(ini, 1, "/b.RNK"));
    EXPECT_EQ(ReadBytes(ini), TextSlot(1, "/b.RNK"));
}

TEST_F(SettingsFileWrite, CreatesOrExtendsTheFileWithZeroSlots) {
    // A new file gets zero slots for keys 1 and 2 (256 bytes) before slot 3.
    ASSERT_TRUE(WriteSetting(ini, 3, "2"));
    EXPECT_EQ(ReadBytes(ini), Join({Bytes(256, 0), TextSlot(3, "2")}));

    // A file cut off inside slot 4 is padded up to slot 6.
    Bytes cut = Join({TextSlot(1, "a"), TextSlot(2, "b"), TextSlot(3, "c"), TextSlot(4, "d")});
    // The file is cut 7 bytes into slot 4: 3 * 128 + 7 = 391 bytes.
    cut.resize(3 * 128 + 7);
    WriteBytes(ini, cut);
    ASSERT_TRUE(WriteSetting(ini, 6, "/x.SAV"));
    Bytes expected = cut;
    // The partial slot 4 is kept as it is, and zeros fill up to 640 = 5 * 128, the start of slot
    // 6.
    expected.resize(5 * 128, 0);
    const Bytes slot = TextSlot(6, "/x.SAV");
    expected.insert(expected.end(), slot.begin(), slot.end());
    EXPECT_EQ(ReadBytes(ini), expected);
}

// Text writes fail for keys below 1, for the restart keys 11 and 20, and past 35. Restart writes
// fail for any key outside 11-20.
TEST_F(SettingsFileWrite, RefusesKeysWithoutATextSlotAndLeavesTheFileAlone) {
    for (int key : {0, -1, 11, 20, 36, 1000})
        EXPECT_FALSE(WriteSetting(ini, key, "1")) << key;
    RestartRecord row;
    for (int key : {0, 10, 21, -5}) {
        row.key = static_cast<std::int16_t>(key);
        EXPECT_FALSE(WriteRestartRecord(ini, row)) << key;
    }
    EXPECT_FALSE(WriteSetting(ini, 1, std::string(125, 'x')));
    // None of the refused calls created the file.
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(SettingsFileWrite, FailsWhereNoFileCanBeWritten) {
    EXPECT_FALSE(WriteSetting(temp.file("missing-folder/ZEPHRON.INI"), 3, "1"));
    // A folder standing at the file's path makes the write fail. Reading that path then gives no
    // records.
    std::filesystem::create_directory(ini);
    EXPECT_FALSE(WriteSetting(ini, 3, "1"));
    EXPECT_TRUE(ReadSettingsRecords(ini).empty());
}

TEST_F(SettingsFileWrite, ReadsEverySlotInFileOrder) {
    Bytes file = Join({TextSlot(9, "nine"), RestartSlot({12, 1, 2, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                       TextSlot(77, "unknown"), TextSlot(1, "one")});
    // The last slot keeps 28 of its bytes, which is still enough for its key, length and three
    // text bytes, so it is still returned. Unknown key 77 is returned like any other.
    file.resize(file.size() - 100);  // the last slot cut short
    WriteBytes(ini, file);
    const auto records = ReadSettingsRecords(ini);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].key, 9);
    EXPECT_EQ(records[0].text, "nine");
    EXPECT_EQ(records[1].key, 12);
    EXPECT_EQ(records[1].row.thresholds[0], 5);
    EXPECT_EQ(records[2].key, 77);
    EXPECT_EQ(records[3].text, "one");
    // A file that does not exist reads as an empty list.
    EXPECT_TRUE(ReadSettingsRecords(temp.file("none.INI")).empty());
}

}  // namespace
}  // namespace zephron
