// The pitcher file byte for byte, and which files can be played.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "core/sjis.h"
#include "pitcher_files.h"
#include "pitchers/model/pitcher_record.h"

using namespace zephron;
using namespace zephron::pitchers;
using zephron::pitchers::test::OneKindPitcher;
using zephron::pitchers::test::TempFolder;

namespace {

// Reads a little-endian signed 16-bit value; for example, bytes 0xF4 0x01 give 500.
std::int16_t i16At(const core::Bytes& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// Opening without append truncates, so the file holds exactly these bytes.
void writeBytes(const std::string& path, const core::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// Layout: a 20-byte space-padded Shift-JIS name, then int16 500 at 20, ten int16 speed values from
// 22, stop values from 42, special values from 62, an int32 date at 82, a double at 86, and zeros
// from 94 to 257.
TEST(PitcherFile, RecordIsLaidOutByteForByte) {
    PitcherRecord r;
    r.name = "剛速球";
    r.speed = {10, 20, 30, 0, 0, 0, 0, 40, 0, 0};
    r.stop = {25, 25, 25, 25, 0, 0, 0, 0, 0, 0};
    r.special = {1, 2, 3, 4, 5, 6, 7, 8, 9, 55};
    r.creationDate = 46369;
    r.stamp = 12345678.0;
    const core::Bytes b = EncodePitcherRecord(r);
    ASSERT_EQ(b.size(), 258u);
    const std::string sjisName = core::sjis::fromUtf8("剛速球");
    EXPECT_EQ(std::string(b.begin(), b.begin() + 6), sjisName);
    EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 20), std::string(14, ' '));
    // 500 comes from the encoder; no field set in this test supplies it.
    EXPECT_EQ(i16At(b, 20), 500);
    EXPECT_EQ(i16At(b, 22), 10);
    // Offset 22 + 7 × 2 = 36 holds speed[7].
    EXPECT_EQ(i16At(b, 22 + 7 * 2), 40);
    EXPECT_EQ(i16At(b, 42 + 3 * 2), 25);
    EXPECT_EQ(i16At(b, 62 + 9 * 2), 55);
    EXPECT_EQ(b[82] | (b[83] << 8) | (b[84] << 16) | (b[85] << 24), 46369);
    double stamp;
    // The double is copied raw, so the file uses the machine's own double layout.
    std::memcpy(&stamp, b.data() + 86, 8);
    EXPECT_EQ(stamp, 12345678.0);
    for (std::size_t i = 94; i < 258; ++i)
        ASSERT_EQ(b[i], 0) << "reserved byte " << i;

    const PitcherRecord back = DecodePitcherRecord(b);
    EXPECT_EQ(back.trimmedName(), "剛速球");
    EXPECT_EQ(back.speed, r.speed);
    EXPECT_EQ(back.stop, r.stop);
    EXPECT_EQ(back.special, r.special);
    EXPECT_EQ(back.creationDate, 46369);
    EXPECT_EQ(back.stamp, 12345678.0);
}

// Eleven kana take 22 bytes, but the name field holds 20. The cut keeps ten whole characters
// rather than leaving half of the eleventh.
TEST(PitcherFile, ALongNameIsCutWithoutSplittingACharacter) {
    PitcherRecord r;
    r.name = "あいうえおかきくけこさ";  // 22 Shift-JIS bytes
    const core::Bytes b = EncodePitcherRecord(r);
    EXPECT_EQ(DecodePitcherRecord(b).trimmedName(), "あいうえおかきくけこ");
}

TEST(PitcherFile, OnlyA258ByteFileWithTablesOfOneHundredCanBePlayed) {
    TempFolder folder("pitfile");
    const core::Bytes good = EncodePitcherRecord(OneKindPitcher(2, 0, 0));
    struct Case {
        const char* what;
        core::Bytes bytes;
        bool playable;
        const char* problemWord;
    };
    // Overwrites one or two int16 slots of the good file, little-endian. An at2 of 0 means no
    // second slot, because offset 0 is in the name and never a table slot.
    auto withValue = [&](std::size_t at, std::int16_t v, std::size_t at2 = 0, std::int16_t v2 = 0) {
        core::Bytes b = good;
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        if (at2 != 0) {
            b[at2] = static_cast<std::uint8_t>(v2 & 0xFF);
            b[at2 + 1] = static_cast<std::uint8_t>((v2 >> 8) & 0xFF);
        }
        return b;
    };
    core::Bytes longer = good;
    longer.push_back(0);
    // Each table value must lie in 0 to 100, and the nine slots the game reads must add up to 100.
    // Offset 26 is speed[2], which is 100 in the good file, so 150 breaks the range and 90 breaks
    // the sum. Offset 44 is stop[1], so 10 makes stop add up to 110. Offset 40 is speed[9], which
    // is ignored, so 77 there still plays.
    const std::vector<Case> cases = {
        {"a good file", good, true, ""},
        {"empty", {}, false, "258"},
        {"short", core::Bytes(good.begin(), good.begin() + 200), false, "258"},
        {"oversized", longer, false, "258"},
        {"speed 2 at 150", withValue(22 + 4, 150), false, "0～100"},
        {"a negative special", withValue(62, -5, 62 + 2, 105), false, "0～100"},
        {"speed adding to 90", withValue(22 + 4, 90), false, "合計"},
        {"stop adding to 110", withValue(42 + 2, 10), false, "合計"},
        // Slots the game never reads are not checked.
        {"unused speed slot 9", withValue(22 + 18, 77), true, ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("p.PIT");
        writeBytes(path, c.bytes);
        const PitcherFileRead read = ReadPlayablePitcherFile(path);
        EXPECT_EQ(read.record.has_value(), c.playable) << c.what;
        if (!c.playable) {
            EXPECT_NE(read.problem.find(c.problemWord), std::string::npos) << c.what << ": " << read.problem;
        }
    }
    // A file that does not exist yields no record.
    EXPECT_FALSE(ReadPlayablePitcherFile(folder.file("missing.PIT")).record);
}

// The file starts at 1000 bytes and ends at 258, so writing truncates instead of overwriting in
// place.
TEST(PitcherFile, WritingReplacesTheWholeFile) {
    TempFolder folder("pitwrite");
    const std::string path = folder.file("a.PIT");
    writeBytes(path, core::Bytes(1000, 0xAA));
    ASSERT_TRUE(WritePitcherFile(path, OneKindPitcher(0, 1, 2)));
    EXPECT_EQ(std::filesystem::file_size(path), 258u);
    const auto read = ReadPlayablePitcherFile(path);
    ASSERT_TRUE(read.record);
    EXPECT_EQ(read.record->special[2], 100);
}
