/*
 * Tests the replay format. EncodeReplayRecord and DecodeReplayRecord map a ReplayRecord to and
 * from a fixed 258-byte layout. A replay file holds one such record and an optional second raw
 * record. ValidateReplay checks every field code and compares the final score with the sum that
 * RecomputeBalls derives from the swing marks. finishedGame supplies one consistent game that each
 * case then alters.
 */
#include "core/replay_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/replay_file.h"
#include "core/simulate.h"
#include "core/sjis.h"

using namespace zephron::core;

namespace zephron {
namespace {

// A finished level 1 game: balls 1-9 left alone, ball 10 hit for a home run at x = 8400.
ReplayRecord finishedGame() {
    // The name is converted to Shift-JIS and then padded with spaces to the 10 bytes the layout
    // reserves. The per-ball arrays are used from index 1 to 10, and only ball 10 gets a swing
    // mark here.
    ReplayRecord r;
    r.playerName = sjis::fromUtf8("たろう");
    r.playerName.resize(10, ' ');
    r.levelCode = '1';
    r.clearBalls();
    for (int i = 1; i <= 10; ++i) {
        r.speedCode[i] = '0';
        r.stopCode[i] = '0';
        r.specialCode[i] = '0';
    }
    r.swingMark[10] = 109;  // 1700 + 109 × 61.916664 ≈ 8449: inside the home run window
    r.finalScore = 200;
    r.gameDate = 46369;
    r.authorStamp = 12345.5;
    return r;
}

// Byte i is (i × 37 + 11) mod 256: 11, 48, 85, … so every offset gets a distinct-looking value and
// a shifted field shows up.
Bytes patterned(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return b;
}

// Layout: name 0–9, startScore 10–11, level 12, finalScore 13–14, three 11-byte code arrays from
// 15, 26 and 37. randomStep is 4 rows of 11 floats from 48, so [3][10] is at 48 + 132 + 40 = 220.
// Eleven 16-bit swing marks start at 224, gameDate is at 246 and the double stamp at 250, ending
// at 258.
TEST(ReplayRecordLayout, FieldsSitAtTheirOffsets) {
    ReplayRecord r = finishedGame();
    r.startScore = -2;
    r.randomStep[0][1] = 1.5f;
    r.randomStep[3][10] = -1.0f;
    r.speedCode[0] = 'Q';
    const Bytes b = EncodeReplayRecord(r);
    ASSERT_EQ(b.size(), kReplayRecordSize);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 10), r.playerName);
    EXPECT_EQ(b[10], 0xFE);  // startScore -2, little-endian
    EXPECT_EQ(b[11], 0xFF);
    EXPECT_EQ(b[12], '1');
    EXPECT_EQ(b[13] | (b[14] << 8), 200);
    EXPECT_EQ(b[15], 'Q');  // element 0 is written as held
    EXPECT_EQ(b[16], '0');
    EXPECT_EQ(b[26 + 1], '0');
    EXPECT_EQ(b[37 + 10], '0');
    float f;
    std::memcpy(&f, &b[48 + 4], 4);
    EXPECT_EQ(f, 1.5f);
    std::memcpy(&f, &b[180 + 40], 4);
    EXPECT_EQ(f, -1.0f);
    EXPECT_EQ(b[224 + 20] | (b[224 + 21] << 8), 109);
    EXPECT_EQ(b[246] | (b[247] << 8) | (b[248] << 16) | (b[249] << 24), 46369);
    double d;
    std::memcpy(&d, &b[250], 8);
    EXPECT_EQ(d, 12345.5);
}

// Decoding and re-encoding arbitrary bytes must change none of them, including element 0 of each
// array and any float bit pattern.
TEST(ReplayRecordLayout, AnyRecordRoundTripsByteForByte) {
    const Bytes original = patterned(kReplayRecordSize);
    const ReplayRecord r = DecodeReplayRecord(original.data(), original.size());
    EXPECT_EQ(EncodeReplayRecord(r), original);
}

// One record makes a 258-byte file and two make 516.
TEST(ReplayFileIo, WritesOneOrTwoRecordsAndReadsThemBack) {
    const auto dir = std::filesystem::temp_directory_path() / "zephron-replay-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "game.rpy").string();

    ReplayFile file{finishedGame(), std::nullopt};
    ASSERT_TRUE(WriteReplayFile(path, file));
    EXPECT_EQ(std::filesystem::file_size(path), 258u);
    auto back = ReadReplayFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->record, file.record);
    EXPECT_FALSE(back->pitcherRecord.has_value());

    file.pitcherRecord = patterned(258);
    ASSERT_TRUE(WriteReplayFile(path, file));  // replaces the old file whole
    EXPECT_EQ(std::filesystem::file_size(path), 516u);
    back = ReadReplayFile(path);
    ASSERT_TRUE(back->pitcherRecord.has_value());
    EXPECT_EQ(*back->pitcherRecord, patterned(258));

    // A file that cannot be read gives an empty optional rather than a record.
    EXPECT_FALSE(ReadReplayFile((dir / "missing.rpy").string()).has_value());
    std::filesystem::remove_all(dir);
}

// Missing bytes are read as zero. A record shorter than 13 bytes therefore has a zero level code.
TEST(ReplayFileIo, ShortFilesReadMissingBytesAsZeroAndFailTheCheck) {
    // Without its level code (byte 12) a record cannot pass.
    for (std::size_t n : {0u, 1u, 12u}) {
        Bytes bytes = EncodeReplayRecord(finishedGame());
        bytes.resize(n);
        const ReplayFile f = DecodeReplayFile(bytes);
        EXPECT_FALSE(ValidateReplay(f.record)) << n;
        EXPECT_FALSE(f.pitcherRecord.has_value());
    }
    // Anything longer than 500 bytes has a second record, completed with zeros.
    Bytes bytes(501, 0);
    // A 501-byte input holds 258 bytes of the first record and 243 of the second, which is padded
    // to full size.
    const ReplayFile f = DecodeReplayFile(bytes);
    ASSERT_TRUE(f.pitcherRecord.has_value());
    EXPECT_EQ(f.pitcherRecord->size(), 258u);
}

TEST(ValidateReplay, AcceptsAConsistentGame) {
    // An empty failure message means every check passed.
    EXPECT_EQ(ReplayCheckFailure(finishedGame()), "");
    EXPECT_TRUE(ValidateReplay(finishedGame()));
}

// The final score must equal the recomputed sum without startScore. Level codes are '0' to '9' or
// 'X'. Letter speeds pass only at levels 9 and 'X', and speed digits above 7 fail. Stops run 0 to
// 3, and special takes digits only. Swing marks may not exceed kLastWritableIndex, and -2 is
// rejected.
TEST(ValidateReplay, RejectsEachBrokenField) {
    const struct {
        const char* what;
        void (*breakIt)(ReplayRecord&);
        bool passes;
    } cases[] = {
        {"score one too high", [](ReplayRecord& r) { r.finalScore = 201; }, false},
        {"score one too low", [](ReplayRecord& r) { r.finalScore = 199; }, false},
        {"handicap included in the final score",
         [](ReplayRecord& r) { r.startScore = 120, r.finalScore = 320; }, false},
        {"start score alone is not added", [](ReplayRecord& r) { r.startScore = 120; }, true},
        {"level code A", [](ReplayRecord& r) { r.levelCode = 'A'; }, false},
        {"level code 0", [](ReplayRecord& r) { r.levelCode = '0'; }, true},
        {"letter speed at level 8", [](ReplayRecord& r) { r.levelCode = '8', r.speedCode[3] = 'J'; }, false},
        {"letter speed at level 9", [](ReplayRecord& r) { r.levelCode = '9', r.speedCode[3] = 'J'; }, true},
        {"letter speed at level 10", [](ReplayRecord& r) { r.levelCode = 'X', r.speedCode[3] = 'G'; }, true},
        {"unknown letter at level 10", [](ReplayRecord& r) { r.levelCode = 'X', r.speedCode[3] = 'Z'; },
         false},
        {"digit speed 8", [](ReplayRecord& r) { r.levelCode = 'X', r.speedCode[2] = '8'; }, false},
        {"stop 4", [](ReplayRecord& r) { r.stopCode[5] = '4'; }, false},
        {"stop X (not thrown)", [](ReplayRecord& r) { r.stopCode[5] = 'X'; }, false},
        {"special 9", [](ReplayRecord& r) { r.specialCode[5] = '9'; }, true},
        {"special letter", [](ReplayRecord& r) { r.specialCode[5] = 'A'; }, false},
        {"swing mark on the last usable index", [](ReplayRecord& r) { r.swingMark[4] = kLastWritableIndex; },
         true},
        {"swing mark past it", [](ReplayRecord& r) { r.swingMark[4] = kLastWritableIndex + 1; }, false},
        {"swing mark -2", [](ReplayRecord& r) { r.swingMark[4] = -2; }, false},
        {"element 0 is never read", [](ReplayRecord& r) { r.speedCode[0] = '?', r.swingMark[0] = 9999; },
         true},
    };
    for (const auto& c : cases) {
        ReplayRecord r = finishedGame();
        c.breakIt(r);
        EXPECT_EQ(ValidateReplay(r), c.passes) << c.what << ": " << ReplayCheckFailure(r);
    }
}

TEST(ValidateReplay, ASwingThatChangesTheSumIsCaught) {
    ReplayRecord r = finishedGame();
    r.swingMark[10] = 105;  // four ticks earlier: x ≈ 8201, 58 points doubled
    EXPECT_FALSE(ValidateReplay(r));
    // RecomputeBalls gives a result per ball. Only ball 10 was swung, so its points alone form the
    // expected score: 58 doubled to 116.
    r.finalScore = static_cast<std::int16_t>(RecomputeBalls(r)[10].points);
    EXPECT_TRUE(ValidateReplay(r));
    EXPECT_EQ(r.finalScore, 116);
}

TEST(LevelCodes, ConvertBothWays) {
    // Level 10 is coded 'X' and levels 0 to 9 by their digit. Any other character gives -1.
    EXPECT_EQ(LevelCodeFor(10), 'X');
    EXPECT_EQ(LevelCodeFor(1), '1');
    EXPECT_EQ(LevelFromCode('X'), 10);
    EXPECT_EQ(LevelFromCode('9'), 9);
    EXPECT_EQ(LevelFromCode('0'), 0);
    EXPECT_EQ(LevelFromCode('A'), -1);
}

}  // namespace
}  // namespace zephron
