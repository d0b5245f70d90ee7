/*
 * Checks the player file's byte layout, and the functions that read and patch it, against slots
 * assembled by hand. Each slot is 128 bytes: a mark byte, where a space means used and '*' means
 * free, a 16-bit code, a length-prefixed name and face path, a 16-bit handicap, then zero padding.
 * The roster tests at the end work one level up. They check how a missing file, or one that cannot
 * be created, is replaced through the scripted location dialog.
 */
#include "players/model/player_file.h"

#include "players/model/player_roster_model.h"
#include "players_fixture.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::testing {
namespace {

// One slot built by hand: mark, code, name, face, handicap, zero bytes to 128.
Bytes playerSlot(char mark, int code, const std::string& nameSjis, const std::string& face, int handicap) {
    // For code 7, a 4-byte name, a 12-byte face and handicap 1000, the used bytes are 1 + 2 + 2 +
    // 4 + 2 + 12 + 2 = 25, the 9 + 4 + 12 checked below; the rest up to 128 is zero.
    Bytes b;
    b.push_back(static_cast<std::uint8_t>(mark));
    put16(b, code);
    put16(b, static_cast<int>(nameSjis.size()));
    putText(b, nameSjis);
    put16(b, static_cast<int>(face.size()));
    putText(b, face);
    put16(b, handicap);
    padTo(b, 128);
    return b;
}

// Joins slots end to end into one file image.
Bytes concat(const std::vector<Bytes>& slots) {
    Bytes all;
    for (const Bytes& s : slots)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

TEST(PlayerFile, ANewFileHoldsTheVisitorInSlotOneAndTwentyNineFreeSlots) {
    std::vector<Bytes> slots{playerSlot(' ', 1, kVisitorSjis, "", 0)};
    for (int slot = 2; slot <= 30; ++slot)
        slots.push_back(playerSlot('*', 1, kVisitorSjis, "", 0));
    EXPECT_EQ(NewPlayerFileBytes(), concat(slots));
}

TEST(PlayerFile, ARecordIsItsFieldsInOrderWithShiftJisTexts) {
    PlayerRecord r;
    r.playerCode = 7;
    r.playerName = "太郎";
    r.faceFile = "C:\\bmp\\a.jpg";
    r.handicap = 1000;
    Bytes expected = playerSlot(' ', 7, kTaroSjis, "C:\\bmp\\a.jpg", 1000);
    // EncodePlayerRecord yields only the used bytes, with no padding. That is 9 bytes of mark,
    // code, two lengths and handicap, plus 4 of name and 12 of face.
    expected.resize(9 + 4 + 12);
    EXPECT_EQ(EncodePlayerRecord(r), expected);

    const Bytes slot = playerSlot(' ', 7, kTaroSjis, "C:\\bmp\\a.jpg", 1000);
    // Decoding is given the whole 128-byte slot, and the padding does not affect the record.
    EXPECT_EQ(DecodePlayerRecord(slot.data(), slot.size()), r);
}

TEST(PlayerFile, AFiveCharacterNameLeavesRoomForAFacePathOf109Bytes) {
    PlayerRecord r;
    // Mark, code, lengths and handicap take 9 bytes, plus 10 for the name and 109 for the face,
    // making exactly 128.
    r.playerName = "一二三四五";  // 10 bytes
    r.faceFile = std::string(109, 'f');
    EXPECT_TRUE(FitsPlayerSlot(r));
    r.faceFile += 'f';
    EXPECT_FALSE(FitsPlayerSlot(r));
}

TEST(PlayerFile, UsedSlotsAreCompactedInSlotOrderFromAShortFile) {
    // Five slots only, with free slots between the used ones.
    const Bytes file = concat({playerSlot(' ', 1, kVisitorSjis, "", 0), playerSlot('*', 2, kTaroSjis, "", 5),
                               playerSlot(' ', 3, kTaroSjis, "t.jpg", 30), playerSlot('*', 4, "", "", 0),
                               playerSlot(' ', 5, kHanakoSjis, "", 200)});
    // Free slots are skipped but still counted, so the used slots report 1, 3 and 5.
    const auto used = UsedPlayerSlots(file);
    ASSERT_EQ(used.size(), 3u);
    EXPECT_EQ(used[0].slot, 1);
    EXPECT_EQ(used[0].record.playerName, "ビジター");
    EXPECT_EQ(used[1].slot, 3);
    EXPECT_EQ(used[1].record.playerName, "太郎");
    EXPECT_EQ(used[1].record.faceFile, "t.jpg");
    EXPECT_EQ(used[2].slot, 5);
    EXPECT_EQ(used[2].record.handicap, 200);

    // Slot 2 is the first free one; with it used, the slot past the end of the file is free.
    EXPECT_EQ(FirstFreePlayerSlot(file), 2);
    Bytes noGap = file;
    // Marking slots 2 and 4 used leaves no gap, so the first free slot is 6, one past the five
    // slots in the file.
    noGap[128] = ' ';
    noGap[3 * 128] = ' ';
    EXPECT_EQ(FirstFreePlayerSlot(noGap), 6);
}

TEST(PlayerFile, AFullFileHasNoFreeSlotAndTheTableStopsAtThirty) {
    // With thirty-two used slots, no slot is free, and the slots past thirty are not read into the
    // table.
    std::vector<Bytes> slots;
    for (int slot = 1; slot <= 32; ++slot)
        slots.push_back(playerSlot(' ', slot, kTaroSjis, "", 0));
    const Bytes file = concat(slots);
    EXPECT_EQ(FirstFreePlayerSlot(file), std::nullopt);
    EXPECT_EQ(UsedPlayerSlots(file).size(), 30u);
}

TEST(PlayerFile, WritingASlotKeepsEveryOtherByte) {
    TempFolder folder;
    const std::string path = folder.file("PLAYER.DAT");
    ASSERT_TRUE(CreatePlayerFile(path));
    Bytes before = readAll(path);
    // This byte lies past the 13 bytes the new record fills in slot 3, so it must survive the
    // write.
    before[2 * 128 + 100] = 0x55;  // a meaningless byte in the tail of slot 3
    writeAll(path, before);

    PlayerRecord r;
    r.playerCode = 3;
    r.playerName = "花子";
    r.handicap = 12;
    ASSERT_TRUE(WritePlayerSlot(path, 3, r));
    Bytes expected = before;
    const Bytes slot = playerSlot(' ', 3, kHanakoSjis, "", 12);
    // Only the record's own bytes replace the start of slot 3; the old tail, including 0x55,
    // stays.
    std::copy(slot.begin(), slot.begin() + 9 + 4, expected.begin() + 2 * 128);
    EXPECT_EQ(readAll(path), expected);
}

TEST(PlayerFile, HandicapsAreWrittenIntoTheSlotsOfTheirCodes) {
    TempFolder folder;
    const std::string path = folder.file("PLAYER.DAT");
    writeAll(path, concat({playerSlot(' ', 1, kVisitorSjis, "", 0), playerSlot(' ', 2, kTaroSjis, "", 5),
                           playerSlot(' ', 3, kHanakoSjis, "h.jpg", 7)}));
    // Pairs are code and handicap, given out of slot order. Each handicap goes into the slot
    // numbered by its code.
    ASSERT_TRUE(SetPlayerHandicaps(path, {{3, 250}, {2, 0}}));
    EXPECT_EQ(readAll(path),
              concat({playerSlot(' ', 1, kVisitorSjis, "", 0), playerSlot(' ', 2, kTaroSjis, "", 0),
                      playerSlot(' ', 3, kHanakoSjis, "h.jpg", 250)}));
}

// A damaged length can make a slot's decoded record longer than the slot; writing a handicap must
// neither spill past the slot (the last one ends the file image) nor rewrite the other bytes.
TEST(PlayerFile, AHandicapIsWrittenInPlaceAndADamagedSlotIsLeftAlone) {
    TempFolder folder;
    const std::string path = folder.file("PLAYER.DAT");
    std::vector<Bytes> slots{playerSlot(' ', 1, kVisitorSjis, "", 0)};
    // Slot 2's name is not valid Shift-JIS: its bytes must survive as they are.
    slots.push_back(playerSlot(' ', 2, std::string("\x81\x20\xff\xfe", 4), "", 5));
    for (int slot = 3; slot <= 30; ++slot)
        slots.push_back(playerSlot('*', 1, kVisitorSjis, "", 0));
    Bytes damaged(128, 'A');  // a free last slot whose name length runs far past the slot
    damaged[0] = '*';
    // Bytes 3 and 4 hold the name length, little-endian 0x7f00, far more than a 128-byte slot can
    // hold.
    damaged[3] = 0x00;
    damaged[4] = 0x7f;
    slots.back() = damaged;
    const Bytes before = concat(slots);
    writeAll(path, before);

    // The damaged slot 30 must come out byte-for-byte the same. Slot 2 gets handicap 40 while its
    // invalid name bytes pass through unchanged.
    ASSERT_TRUE(SetPlayerHandicaps(path, {{30, 100}, {2, 40}}));
    slots[1] = playerSlot(' ', 2, std::string("\x81\x20\xff\xfe", 4), "", 40);
    EXPECT_EQ(readAll(path), concat(slots));
}

class PlayerRosterTest : public PlayersTest {
  protected:
    PlayerRoster roster{settings, prompter, fileSet};
};

TEST_F(PlayerRosterTest, AMissingFileAsksForALocationAndIsCreatedThere) {
    const std::string chosen = folder.file("players.dat");
    // The scripted dialog answers with this path, and load creates a new file there.
    fileSet.paths = {chosen};
    ASSERT_TRUE(roster.load());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "プレーヤーファイルが見つかりません");
    EXPECT_EQ(prompter.shown[0].text, "新規または既存のプレーヤーファイル名を設定してください");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(fileSet.modes, std::vector<FileSetMode>{FileSetMode::Player});
    EXPECT_EQ(readAll(chosen), NewPlayerFileBytes());
    EXPECT_EQ(roster.names(), std::vector<std::string>{"ビジター"});
}

TEST_F(PlayerRosterTest, AFileThatCannotBeCreatedSendsTheUserBackToTheDialog) {
    const std::string existing = folder.file("old.dat");
    writeAll(existing,
             concat({playerSlot(' ', 1, kVisitorSjis, "", 0), playerSlot(' ', 2, kTaroSjis, "", 5)}));
    const Bytes before = readAll(existing);
    // The first answer lies in a folder that does not exist, so creation fails and the dialog
    // opens again. The second names an existing file.
    fileSet.paths = {folder.file("no/such/folder/p.dat"), existing};
    ASSERT_TRUE(roster.load());
    EXPECT_EQ(fileSet.modes, (std::vector<FileSetMode>{FileSetMode::Player, FileSetMode::Player}));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].title, "プレーヤーファイル作成エラー");
    EXPECT_EQ(prompter.shown[1].text, "パスを設定し直してください");
    // A file that exists at the new path is read as it is, not created over.
    EXPECT_EQ(readAll(existing), before);
    EXPECT_EQ(roster.names(), (std::vector<std::string>{"ビジター", "太郎"}));
}

TEST_F(PlayerRosterTest, TheStoredCodeFindsTheCurrentPlayerOrLeavesTheVisitor) {
    writeAll(settings.playerFilePath(),
             concat({playerSlot(' ', 1, kVisitorSjis, "", 0), playerSlot('*', 2, kTaroSjis, "", 5),
                     playerSlot(' ', 3, kHanakoSjis, "h.jpg", 70)}));
    ASSERT_TRUE(roster.load());
    roster.selectByCode(3);
    EXPECT_EQ(roster.current().playerName, "花子");
    EXPECT_EQ(roster.current().handicap, 70);
    // Slot 2 is marked free, so selecting code 2 leaves the visitor current, with code 0.
    roster.selectByCode(2);  // a free slot
    EXPECT_EQ(roster.current(), VisitorPlayer());
    EXPECT_EQ(roster.current().playerCode, 0);
}

}  // namespace
}  // namespace zephron::testing
