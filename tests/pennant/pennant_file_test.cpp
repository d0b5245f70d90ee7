// The pennant file's bytes and its record-level operations.
#include <gtest/gtest.h>

#include "pennant/model/pennant_rules.h"
#include "pennant_fixture.h"

namespace zephron::pennant {
namespace {

using testing::FileBytes;
using testing::NewMatchEntry;
using testing::SampleHeader;
using testing::TempFolder;

// Reads a little-endian signed 16-bit field: the low byte at `at`, the high byte next, then
// narrowed to int16 so a set top bit comes out negative, e.g. bytes D3 FF give 0xFFD3, read as
// -45.
std::int16_t i16At(const core::Bytes& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// Sets a distinct value in each header field, then checks that each one lands at its fixed byte
// offset and that decoding those bytes gives back an equal header.
TEST(PennantFileBytes, HeaderFieldsSitAtTheirOffsets) {
    PennantHeader h = SampleHeader(135, 7);
    h.participantCount = CountChar(10);
    // 258 is 0x0102, so both bytes of the field are non-zero and a swapped byte order would read
    // 513 instead.
    h.matchesStarted = 258;
    h.orderMode = '1';
    h.correctionWidth = '2';
    h.freeHandicapOn = '1';
    h.memoPaste = '1';
    const core::Bytes b = EncodeHeader(h);
    ASSERT_EQ(b.size(), kHeaderSize);
    EXPECT_EQ(b[0], 'X');
    EXPECT_EQ(i16At(b, 1), 135);
    EXPECT_EQ(i16At(b, 3), 258);
    EXPECT_EQ(b[5], '1');
    EXPECT_EQ(b[7], '1');  // levelSplit
    // Bytes 8 to 18 hold levelFlags[0] to [10]; SampleHeader turns on levels 1-10 only, so the
    // first of the eleven characters stays '0'.
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 19), "01111111111");
    EXPECT_EQ(b[22], '2');
    EXPECT_EQ(i16At(b, 23), 7);
    // Bytes 25 to 36 hold twelve title flags: kinds 0-4 and 8-10 are on from SampleHeader, and
    // kinds 5-7 and 11 encode as '0'.
    EXPECT_EQ(std::string(b.begin() + 25, b.begin() + 37), "111110001110");
    EXPECT_EQ(b[37], '1');
    // Byte 38 is lotteryDisplay, which SampleHeader sets to '0'; bytes 37 and 39 are the two other
    // switches set to '1' above.
    EXPECT_EQ(b[38], '0');
    EXPECT_EQ(b[39], '1');
    EXPECT_EQ(DecodeHeader(b.data(), b.size()), h);
}

// Same idea for a match entry: two 16-bit numbers, the played mark, the eight-character date, then
// one-byte counts and further 16-bit figures, each checked at its offset and round-tripped through
// DecodeEntry.
TEST(PennantFileBytes, EntryFieldsSitAtTheirOffsets) {
    PennantEntry e = NewMatchEntry(12, 29, 10, "20261213");
    e.played = '*';
    // A negative score checks that the sign survives the encoding.
    e.score = -45;
    e.rank = '3';
    e.winPoints = 5;
    e.homeRuns = 'X';
    e.misses = '2';
    e.redrawsOrChance = 150;
    const core::Bytes b = EncodeEntry(e);
    ASSERT_EQ(b.size(), kEntrySize);
    EXPECT_EQ(i16At(b, 0), 12);
    EXPECT_EQ(i16At(b, 2), 29);
    EXPECT_EQ(b[4], '*');
    EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 13), "20261213");
    // Level 10 was stored by NewMatchEntry through CountChar, so it shows as 'X'.
    EXPECT_EQ(b[13], 'X');
    EXPECT_EQ(i16At(b, 14), -45);
    EXPECT_EQ(b[16], '3');
    EXPECT_EQ(i16At(b, 17), 5);
    EXPECT_EQ(b[19], 'X');
    EXPECT_EQ(b[23], '2');
    // In a match entry this field holds chance points; roster entries use the same offset 26 for
    // redraws, as the store tests read it.
    EXPECT_EQ(i16At(b, 26), 150);
    EXPECT_EQ(DecodeEntry(b.data(), b.size()), e);
}

// CountChar writes 0-9 as digits and 10 as 'X'; CountValue inverts it and answers -1 for any other
// character, such as a space.
TEST(PennantFileBytes, CountCharactersAndTitlePointValue) {
    EXPECT_EQ(CountChar(0), '0');
    EXPECT_EQ(CountChar(9), '9');
    EXPECT_EQ(CountChar(10), 'X');
    EXPECT_EQ(CountValue('X'), 10);
    EXPECT_EQ(CountValue(' '), -1);
    // The pairs fit half the started matches rounded up: 3 gives 2, 4 gives 2, 135 gives 68.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {135, 68}};
    for (auto [started, value] : cases)
        EXPECT_EQ(TitlePointValue(started), value) << started;
}

// DeriveState turns the count character into a number and gathers the level indices whose flag is
// '1' into levelList, with -1 after the last one used.
TEST(PennantFileBytes, DerivedStateListsLevelsInUse) {
    PennantHeader h;
    h.participantCount = 'X';
    for (int level : {3, 5, 7})
        h.levelFlags[static_cast<std::size_t>(level)] = '1';
    // Index 0 is on too but is not counted: levelCount stays 3 and levelList holds 3, 5, 7.
    h.levelFlags[0] = '1';  // byte 8 is no level
    const PennantState s = DeriveState(h);
    EXPECT_EQ(s.participants, 10);
    EXPECT_EQ(s.levelCount, 3);
    EXPECT_EQ(s.levelList[0], 3);
    EXPECT_EQ(s.levelList[2], 7);
    EXPECT_EQ(s.levelList[3], -1);
}

// Each record takes a slot of kPennantSlotSize bytes (the offsets show 128): slot 1 is the header
// padded with zeros, and the roster entries follow from slot 2.
TEST(PennantStoreTest, CreationAndFirstMatchFillTheSlotsInOrder) {
    TempFolder folder;
    PennantStore store(folder.file("ZEPHRON.SAV"));
    ASSERT_TRUE(store.CreatePennant(SampleHeader(5, 2), {{1, 0}, {4, 30}, {7, 0}}));
    core::Bytes b = FileBytes(store.path());
    // Slot 1 and the roster in slots 2-4; the file ends right after the last record.
    EXPECT_EQ(b.size(), 3 * kPennantSlotSize + kEntrySize);
    // CreatePennant writes the participant count character from the roster size: three players
    // give '3'.
    EXPECT_EQ(b[0], '3');
    for (std::size_t at = kHeaderSize; at < kPennantSlotSize; ++at)
        ASSERT_EQ(b[at], 0) << at;
    // Offset 2 of a record is the player code; roster slot 2 holds player 1.
    EXPECT_EQ(i16At(b, 128 + 2), 1);
    EXPECT_EQ(i16At(b, 2 * 128 + 28), 30);  // the roster keeps the handicap
    EXPECT_EQ(i16At(b, 2 * 128 + 26), 2);   // and the redraws

    // StartMatch takes the entries in playing order (7, 1, 4) and a redraw list; the roster checks
    // below show that list goes by roster position: player 1 keeps 1 and player 7 keeps 0.
    PennantState state;
    std::vector<PennantEntry> entries{NewMatchEntry(1, 7, 3), NewMatchEntry(1, 1, 5),
                                      NewMatchEntry(1, 4, 10)};
    ASSERT_TRUE(store.StartMatch(entries, {1, 2, 0}, state));
    // The started count moves from 0 to 1 and the title point value follows it: TitlePointValue(1)
    // is 1.
    EXPECT_EQ(state.header.matchesStarted, 1);
    EXPECT_EQ(state.titlePointValue, 1);
    b = FileBytes(store.path());
    // The three entries take slots 5 to 7; the former last slot is now padded to full size, and
    // only the new last record stays short.
    EXPECT_EQ(b.size(), 6 * kPennantSlotSize + kEntrySize);
    for (int slot = 5; slot <= 7; ++slot) {
        const PennantEntry e = DecodeEntry(b.data() + (slot - 1) * kPennantSlotSize, kEntrySize);
        EXPECT_EQ(e.matchNumber, 1);
        EXPECT_EQ(e.played, ' ');
    }
    EXPECT_EQ(i16At(b, 128 + 26), 1);
    EXPECT_EQ(i16At(b, 3 * 128 + 26), 0);
}

// A file whose last slot was written at full length must still read, and a later write keeps that
// length rather than trimming it.
TEST(PennantStoreTest, PaddedLastSlotIsAcceptedAndPaddingOfOtherProgramsKept) {
    TempFolder folder;
    PennantStore store(folder.file("A.SAV"));
    ASSERT_TRUE(store.CreatePennant(SampleHeader(3), {{1, 0}, {2, 0}}));
    core::Bytes b = FileBytes(store.path());
    b.resize(3 * kPennantSlotSize, 0);  // a last slot written full size
    // Byte 100 of the first roster slot lies past that record's fields, where a rewrite puts
    // zeros.
    b[kPennantSlotSize + 100] = 0xEE;   // left-over bytes behind roster slot 2
    ASSERT_TRUE(core::writeFileAtomically(store.path(), b));
    PennantLoad load = store.Read();
    ASSERT_TRUE(load.pennant);
    // Two entry slots: the padded tail is not taken as a further record.
    EXPECT_EQ(load.pennant->image.entrySlotCount(), 2);

    // One value per roster position: 5 goes to the second roster entry, in slot 3 at offset 2 *
    // 128.
    ASSERT_TRUE(store.StoreRedraws({0, 5}));
    const core::Bytes after = FileBytes(store.path());
    EXPECT_EQ(after.size(), 3 * kPennantSlotSize);
    EXPECT_EQ(after[kPennantSlotSize + 100], 0);  // a rewritten slot is zeros behind its record
    EXPECT_EQ(i16At(after, 2 * 128 + 26), 5);
}

// RecordResult sorts each of the ten ball values into a count and writes the played entry back;
// the cases show the bands: 100 and up a home run, 70-99 a strong hit, 40-69 a hit, 1-39 a weak
// hit, 0 and below a miss, with the last ball, the chance ball, halved first.
TEST(PennantStoreTest, RecordResultStoresCountsChancePointsAndHandicap) {
    TempFolder folder;
    PennantStore store(folder.file("ZEPHRON.SAV"));
    ASSERT_TRUE(store.CreatePennant(SampleHeader(2), {{3, 10}, {9, 0}}));
    PennantState state;
    std::vector<PennantEntry> match{NewMatchEntry(1, 9, 4), NewMatchEntry(1, 3, 4)};
    // The roster holds player 3 then 9 while the match plays 9 first, so match index 1 is player
    // 3, at roster position 0.
    ASSERT_TRUE(store.StartMatch(match, {0, 0}, state));

    struct Case {
        std::array<int, 10> points;
        char homeRuns, strongHits, hits, weakHits, misses;
        int chance;
    };
    // First case worked through: 100 is the home run; 70, 99 and the chance 150 halved to 75 are
    // strong hits; 69 and 40 are hits; 39 and 1 weak hits; 0 and -20 misses.
    const Case cases[] = {
        // A chance ball of 150 counts as a strong hit (75) and keeps its 150 as chance points.
        {{100, 70, 69, 40, 39, 1, 0, -20, 99, 150}, '1', '3', '2', '2', '2', 150},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 200}, '1', '0', '0', '0', '9', 200},
        {{100, 120, 100, 100, 100, 100, 100, 100, 100, 200}, 'X', '0', '0', '0', '0', 200},
        // A chance ball of 1 point is halved to 0: a miss.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, '0', '0', '0', '0', 'X', 1},
    };
    // Each case records over the same entry, so each check sees only this case's figures; the
    // other entry of match 1 must stay unplayed throughout.
    for (const Case& c : cases) {
        // Player 3 at level 4 with score 555 and handicap 25; that handicap replaces the 10 the
        // roster started with.
        PlayedGame game{3, 4, 555, c.points, 25, "20261213"};
        ASSERT_TRUE(store.RecordResult(1, game, match, 1));
        const PennantEntry e = match[1];
        EXPECT_EQ(e.played, '*');
        EXPECT_EQ(e.score, 555);
        EXPECT_EQ(e.homeRuns, c.homeRuns);
        EXPECT_EQ(e.strongHits, c.strongHits);
        EXPECT_EQ(e.hits, c.hits);
        EXPECT_EQ(e.weakHits, c.weakHits);
        EXPECT_EQ(e.misses, c.misses);
        EXPECT_EQ(e.redrawsOrChance, c.chance);
        PennantLoad load = store.Read();
        // MatchSlot(1, 2, 1) is match 1 with two participants, its second entry.
        EXPECT_EQ(load.pennant->image.entry(MatchSlot(1, 2, 1)), e);
        EXPECT_EQ(load.pennant->image.entry(RosterSlot(0)).handicap, 25);
        EXPECT_EQ(load.pennant->image.entry(MatchSlot(1, 2, 0)).played, ' ');
    }
}

// Redraws are set to 3 and 1, the header's redraw count is lowered from 3 to 1, and InitRoster
// applies the difference 1 - 3 = -2 to each player's remaining redraws: 3 becomes 1, and 1 would
// become -1 but is held at 0.
TEST(PennantStoreTest, RedrawChangeOfARunningPennantNeverGoesBelowZero) {
    TempFolder folder;
    PennantStore store(folder.file("ZEPHRON.SAV"));
    ASSERT_TRUE(store.CreatePennant(SampleHeader(5, 3), {{1, 0}, {2, 0}}));
    ASSERT_TRUE(store.StoreRedraws({3, 1}));
    ASSERT_TRUE(store.StoreTitlePoints({{2, 4}}));
    PennantHeader h = SampleHeader(5, 1);
    h.participantCount = '2';
    ASSERT_TRUE(store.SavePennantHeader(h));
    ASSERT_TRUE(store.InitRoster({{1, 50}, {2, 0}}, 1 - 3));
    PennantLoad load = store.Read();
    // entry(n) takes the slot number itself: slot 2 is the first roster entry, slot 3 the second.
    EXPECT_EQ(load.pennant->image.entry(2).redrawsOrChance, 1);
    EXPECT_EQ(load.pennant->image.entry(3).redrawsOrChance, 0);
    EXPECT_EQ(load.pennant->image.entry(3).titlePoints, 4);  // kept as read
    EXPECT_EQ(load.pennant->image.entry(2).handicap, 50);    // taken afresh
}

// A header whose lottery display byte is a space loads as '1', and LoadPennantHeader writes that
// '1' back to byte 38 of the file.
TEST(PennantStoreTest, OldLotteryDisplayByteIsReadAsGraphicalAndWrittenBack) {
    TempFolder folder;
    PennantStore store(folder.file("ZEPHRON.SAV"));
    PennantHeader h = SampleHeader(5);
    h.lotteryDisplay = ' ';
    ASSERT_TRUE(store.CreatePennant(h, {{1, 0}}));
    PennantState state;
    ASSERT_TRUE(store.LoadPennantHeader(state));
    EXPECT_EQ(state.header.lotteryDisplay, '1');
    EXPECT_EQ(FileBytes(store.path())[38], '1');
}

// Each damage is applied to a copy of a valid file with a three-player roster and one started
// match; reading must fail with the fixed title and a text holding the listed phrase, and
// StoreRedraws and LoadPennantHeader must refuse, leaving the damaged bytes as they were.
TEST(PennantStoreTest, DamagedFilesAreReportedAndNeverWritten) {
    TempFolder folder;
    const std::string path = folder.file("ZEPHRON.SAV");
    PennantStore store(path);
    ASSERT_TRUE(store.CreatePennant(SampleHeader(5), {{1, 0}, {2, 0}, {3, 0}}));
    PennantState state;
    ASSERT_TRUE(store.StartMatch({NewMatchEntry(1, 1, 1), NewMatchEntry(1, 2, 1), NewMatchEntry(1, 3, 1)},
                                 {0, 0, 0}, state));
    const core::Bytes whole = FileBytes(path);

    struct Damage {
        const char* what;
        std::function<void(core::Bytes&)> apply;
        const char* says;
    };
    // Byte 3 is the low byte of matchesStarted, so 9 exceeds the 5 planned matches; offset 5 * 128
    // is the match number of slot 6, the second entry of match 1, changed from 1 to 4.
    const Damage damages[] = {
        {"cut in the last match", [](core::Bytes& b) { b.resize(b.size() - 10); }, "途中で切れています"},
        {"cut inside the header", [](core::Bytes& b) { b.resize(20); }, "ヘッダーが足りません"},
        {"empty", [](core::Bytes& b) { b.clear(); }, "ヘッダーが足りません"},
        {"no count character", [](core::Bytes& b) { b[0] = 'Q'; }, "ヘッダーの値"},
        {"more started than planned", [](core::Bytes& b) { b[3] = 9; }, "ヘッダーの値"},
        {"an entry in the wrong slot", [](core::Bytes& b) { b[5 * 128] = 4; }, "位置が正しくありません"},
    };
    for (const Damage& d : damages) {
        core::Bytes broken = whole;
        d.apply(broken);
        ASSERT_TRUE(core::writeFileAtomically(path, broken));
        const PennantLoad load = store.Read();
        EXPECT_FALSE(load.pennant) << d.what;
        ASSERT_TRUE(load.error) << d.what;
        EXPECT_EQ(load.error->title, "ペナントデータファイルエラー");
        EXPECT_NE(load.error->text.find(d.says), std::string::npos) << d.what << ": " << load.error->text;
        EXPECT_FALSE(store.StoreRedraws({1, 1, 1})) << d.what;
        EXPECT_FALSE(store.LoadPennantHeader(state)) << d.what;
        EXPECT_EQ(FileBytes(path), broken) << d.what;
    }
}

// "A.SAV" maps to "A.bak" by replacing the last four characters; an older backup is overwritten by
// a full copy, and a source file that does not exist makes BackupPennantFile return false.
TEST(PennantStoreTest, BackupReplacesTheLastFourCharactersWithBak) {
    TempFolder folder;
    const std::string path = folder.file("A.SAV");
    EXPECT_EQ(BackupPathFor(path), folder.file("A.bak"));
    ASSERT_TRUE(PennantStore(path).CreatePennant(SampleHeader(1), {{1, 0}}));
    ASSERT_TRUE(core::writeFileAtomically(folder.file("A.bak"), core::Bytes{1, 2, 3}));
    ASSERT_TRUE(BackupPennantFile(path));
    EXPECT_EQ(FileBytes(folder.file("A.bak")), FileBytes(path));
    EXPECT_FALSE(BackupPennantFile(folder.file("missing.sav")));
}

// sums[p - 1] is the sum of win points over all ranks of one match with p participants;
// WinPointsForRank gives 0 to second of two, 1 to seventh of seven, and 0 for a rank beyond the
// participant count.
TEST(PennantRules, WinPointsAndTheirSums) {
    const int sums[] = {10, 10, 16, 20, 24, 26, 36, 38, 46, 55};
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(PointsPerMatch(p), sums[p - 1]) << p;
    EXPECT_EQ(WinPointsForRank(2, 2), 0);
    EXPECT_EQ(WinPointsForRank(7, 7), 1);
    EXPECT_EQ(WinPointsForRank(3, 4), 0);
}

}  // namespace
}  // namespace zephron::pennant
