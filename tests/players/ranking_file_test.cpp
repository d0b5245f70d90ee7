/*
 * Checks the byte layout of ranking files and the helpers around it, then loading through
 * RankingBook. A file is 100 entry slots of 128 bytes, zeros up to byte 25800, then 100 replay
 * records of 258 bytes, 51600 bytes in all. Entries and replays are numbered 1 to 100 by level and
 * rank. The load tests write a file by hand, call load, and compare the table, the prompts shown
 * and the bytes left on disk.
 */
#include "players/model/ranking_file.h"

#include "core/calendar.h"
#include "players/model/ranking_book.h"
#include "ranking_fixture.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::testing {
namespace {

// A new file holds only entry slots, 100 × 128 = 12800 bytes. Each slot is the empty one, with
// score -999 and date "----/--/--", and no replay region follows.
TEST(RankingFile, ANewFileIsOneHundredEmptyEntriesWithoutReplays) {
    Bytes expected;
    for (int i = 0; i < 100; ++i) {
        const Bytes slot = emptyEntrySlot();
        expected.insert(expected.end(), slot.begin(), slot.end());
    }
    EXPECT_EQ(NewRankingFileBytes(), expected);
}

TEST(RankingFile, AnEntryIsItsFieldsInOrder) {
    // playedEntry fills balls 1 to 10, and ball n is character n-1 of a code string. So
    // speedCode[4] is the fourth character of "000J000000" and stopCode[7] the seventh of
    // "0000003000".
    RankingEntry e = playedEntry({100, 47, -10, 0, 55, 70, 12, 3, 40, 200});
    e.speedCode[4] = 'J';
    e.stopCode[7] = '3';
    e.specialCode[9] = '8';
    e.score = 517;
    e.entryName = "太郎";
    e.recordDate = "2024/05/06";
    Bytes expected = entrySlot(517, kTaroSjis, "000J000000", "0000003000", "0000000080",
                               {100, 47, -10, 0, 55, 70, 12, 3, 40, 200}, "2024/05/06");
    // A slot has 69 fixed bytes: score 2, name length 2, three codes of 1 + 10, an unused point 2,
    // ten points 20 and date 10. The name comes after them, and the slot is padded to 128.
    ASSERT_EQ(expected.size(), 128u);
    // Encoding stops after the used bytes, here the 69 fixed ones plus 4 name bytes, so the
    // padding is cut from the hand-built slot.
    expected.resize(69 + 4);
    EXPECT_EQ(EncodeRankingEntry(e), expected);

    const Bytes slot = entrySlot(517, kTaroSjis, "000J000000", "0000003000", "0000000080",
                                 {100, 47, -10, 0, 55, 70, 12, 3, 40, 200}, "2024/05/06");
    // Decoding takes the full padded slot and must give back the same entry, name and date
    // included.
    RankingEntry decoded = DecodeRankingEntry(slot.data(), slot.size());
    EXPECT_EQ(decoded, e);
}

TEST(RankingFile, ReplayRecordsFollowFromByte25800) {
    RankingTable table = emptyTable();
    // Replays are numbered like entries: number 1 starts at byte 25800 and number 100 at 51600 -
    // 258 = 51342.
    table.replays[1] = markedReplay(11);
    table.replays[100] = markedReplay(1234);
    Bytes image;
    // Patching an empty image grows it to the full 51600 bytes.
    PatchRankingFile(image, table);
    ASSERT_EQ(image.size(), 51600u);
    // Byte 10 of the first record holds the mark 11 that was given as its start score.
    EXPECT_EQ(image[25800 + 10], 11);
    const Bytes last = EncodeReplayRecord(markedReplay(1234));
    EXPECT_TRUE(std::equal(last.begin(), last.end(), image.begin() + 51600 - 258));
    // The bytes between the end of the last entry slot (12800) and the replay region stay zero.
    EXPECT_TRUE(
        std::all_of(image.begin() + 12800, image.begin() + 25800, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(DecodeRankingFile(image).replays[100], markedReplay(1234));
}

TEST(RankingFile, ARankOfALevelIsItsEntryIndex) {
    // The index is (level - 1) * 10 + rank: level 4, rank 7 gives 30 + 7 = 37.
    EXPECT_EQ(RankingIndex(1, 1), 1);
    EXPECT_EQ(RankingIndex(4, 7), 37);
    EXPECT_EQ(RankingIndex(10, 10), 100);
}

TEST(TodayText, TheTwoDigitYearPivotDecidesTheCentury) {
    struct Case {
        CalendarDate date;
        int pivot;
        bool slashes;
        const char* text;
    };
    // The century depends only on yy = year % 100. yy at or above the pivot prints as 19yy and
    // below it as 20yy. So 2098 with pivot 98 prints as 1998, while 2049 with pivot 50 stays 2049.
    // Without slashes the text is eight digits.
    const Case cases[] = {
        {{2097, 5, 1}, 98, true, "2097/05/01"},   {{1998, 1, 1}, 98, true, "1998/01/01"},
        {{2098, 12, 31}, 98, true, "1998/12/31"}, {{2024, 2, 29}, 98, false, "20240229"},
        {{1999, 7, 4}, 50, false, "19990704"},    {{2049, 7, 4}, 50, true, "2049/07/04"},
        {{2050, 7, 4}, 50, true, "1950/07/04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TodayText(c.pivot, c.slashes, c.date), c.text);
    }
}

TEST(TodayText, DayNumbersCountFromTheThirtiethOfDecember1899) {
    // Going through the day number and back must give the same date.
    const CalendarDate d = DateFromDayNumber(DayNumber(2026, 12, 13));
    EXPECT_EQ(TodayText(98, true, d), "2026/12/13");
    const CalendarDate epoch = DateFromDayNumber(0);
    EXPECT_EQ(epoch.year, 1899);
    EXPECT_EQ(epoch.month, 12);
    EXPECT_EQ(epoch.day, 30);
}

TEST(RankingFile, TheSameGameIsTheSameDateNameScoreCodesAndFirstFivePoints) {
    // The same-game test compares date, name, score and all three codes of the ten balls. It
    // compares points only for balls 1 to 5, so later changes to points 6 to 10 still count as the
    // same game.
    RankingEntry last = playedEntry({10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    last.score = 550;
    last.entryName = "太郎";
    last.recordDate = "2026/12/13";
    EXPECT_TRUE(IsSameAsLastRanked(last, last));

    struct Change {
        const char* what;
        void (*apply)(RankingEntry&);
        bool same;
    };
    const Change changes[] = {
        {"date", [](RankingEntry& e) { e.recordDate = "2026/12/14"; }, false},
        {"name", [](RankingEntry& e) { e.entryName = "花子"; }, false},
        {"score", [](RankingEntry& e) { e.score = 551; }, false},
        {"speed of ball 10", [](RankingEntry& e) { e.speedCode[10] = 'J'; }, false},
        {"stops of ball 1", [](RankingEntry& e) { e.stopCode[1] = '1'; }, false},
        {"special of ball 6", [](RankingEntry& e) { e.specialCode[6] = '2'; }, false},
        {"points of ball 5", [](RankingEntry& e) { e.points[5] = 51; }, false},
        {"points of ball 6", [](RankingEntry& e) { e.points[6] = 61; }, true},
        {"points of ball 10", [](RankingEntry& e) { e.points[10] = 0; }, true},
    };
    // Each change is made on a copy of last, so every case differs from it in one field only.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        RankingEntry current = last;
        c.apply(current);
        EXPECT_EQ(IsSameAsLastRanked(current, last), c.same);
    }
}

// The book uses the fixture's settings, prompter and file set, so tests read the prompts and
// file-set calls back from them.
class RankingLoadTest : public PlayersTest {
  protected:
    RankingBook book{settings, prompter, fileSet};
};

TEST_F(RankingLoadTest, ADamagedEntryIsEmptiedAndTheFileCorrectedAtOnce) {
    RankingTable table = emptyTable();
    table.entry(4, 6) = storedEntry(300, "太郎", "2020/01/02");
    table.entry(4, 7) = storedEntry(250, "花子", "2021/03/04");  // entry 37
    // An invalid speed code and a nonzero point make entry 37 damaged; loading must empty it.
    table.entry(4, 7).speedCode[1] = 'Z';
    table.entry(4, 7).points[3] = 77;
    table.entry(4, 8) = storedEntry(200, "次郎", "2022/05/06");
    table.entry(4, 8).recordDate = "20220506  ";  // no "/" in the fifth place
    writeTable(settings.rankingPath(), table);
    // Kept so the file after the load's repair can be compared with the file before it.
    Bytes before = readAll(settings.rankingPath());

    ASSERT_TRUE(book.load(RankingList::Ranking));
    const RankingEntry& e = book.table(RankingList::Ranking).entries[37];
    // The damaged entry takes the empty entry's score, name, codes and points but keeps its own
    // stored date.
    EXPECT_EQ(e.score, -999);
    EXPECT_EQ(e.entryName, "");
    EXPECT_EQ(e.speedCode[1], '0');
    EXPECT_EQ(e.points[3], 0);
    EXPECT_EQ(e.recordDate, "2021/03/04");
    // Entry 38's bad date only shows as unknown; the entry is not emptied, and entry 36 is
    // untouched.
    EXPECT_EQ(book.table(RankingList::Ranking).entries[38].recordDate, "----/--/--");
    EXPECT_EQ(book.table(RankingList::Ranking).entries[36].entryName, "太郎");
    // The repair is silent: no prompt is shown.
    EXPECT_TRUE(prompter.shown.empty());

    // Only slot 37 changed on disk; the bad date is shown as unknown but left in the file.
    const Bytes slot37 =
        entrySlot(-999, "", "0000000000", "0000000000", "0000000000", std::vector<int>(10, 0), "2021/03/04");
    // The repair rewrites only the 69 bytes that an entry with an empty name encodes to. The rest
    // of slot 37 (index 36, at byte 36 × 128 = 4608) keeps its old bytes.
    std::copy(slot37.begin(), slot37.begin() + 69, before.begin() + 36 * 128);
    EXPECT_EQ(readAll(settings.rankingPath()), before);
}

TEST_F(RankingLoadTest, AFreshFileLoadsEmptyWithZeroReplays) {
    writeAll(settings.allTimeRankingPath(), NewRankingFileBytes());
    ASSERT_TRUE(book.load(RankingList::AllTime));
    const RankingTable& t = book.table(RankingList::AllTime);
    EXPECT_EQ(t.entries[1], EmptyRankingEntry());
    EXPECT_EQ(t.entries[100], EmptyRankingEntry());
    const Bytes zeros(258, 0);
    // With no replay region, every replay decodes as 258 zero bytes, and loading leaves the file
    // on disk at its new size.
    EXPECT_EQ(t.replays[50], DecodeReplayRecord(zeros.data(), zeros.size()));
    EXPECT_EQ(readAll(settings.allTimeRankingPath()), NewRankingFileBytes());
}

TEST_F(RankingLoadTest, MissingFilesAreCreatedWhereTheDialogSays) {
    struct Case {
        RankingList list;
        FileSetMode mode;
        const char* title;
        const char* text;
        const char* createTitle;
    };
    const Case cases[] = {
        {RankingList::Ranking, FileSetMode::Ranking, "ランキングファイルが見つかりません",
         "新規または既存のランクファイル名を設定してください", "ランキングファイル作成エラー"},
        {RankingList::AllTime, FileSetMode::AllTime, "歴代ランキングファイルが見つかりません",
         "新規または既存の歴代ランクファイル名を設定してください", "歴代ランキングファイル作成エラー"},
    };
    // The first scripted path lies in a folder that does not exist, so creating the file there
    // fails with the second message. The file set is asked again, and the second path gets a new
    // file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        prompter.shown.clear();
        fileSet.modes.clear();
        const std::string chosen = folder.file(c.list == RankingList::Ranking ? "new.rnk" : "new.rk2");
        fileSet.paths = {folder.file("missing/folder/x"), chosen};
        ASSERT_TRUE(book.load(c.list));
        // The file set is opened twice in the list's mode, once for each path tried.
        EXPECT_EQ(fileSet.modes, (std::vector<FileSetMode>{c.mode, c.mode}));
        ASSERT_EQ(prompter.shown.size(), 2u);
        EXPECT_EQ(prompter.shown[0].title, c.title);
        EXPECT_EQ(prompter.shown[0].text, c.text);
        EXPECT_EQ(prompter.shown[1].title, c.createTitle);
        EXPECT_EQ(prompter.shown[1].text, "パスを設定し直してください");
        EXPECT_EQ(book.path(c.list), chosen);
        EXPECT_EQ(readAll(chosen), NewRankingFileBytes());
    }
}

TEST_F(RankingLoadTest, ALoadThatGetsNoPathLeavesTheTableAsItWas) {
    // With no paths scripted the file set gives nothing, so load returns false and the table keeps
    // its empty first entry.
    EXPECT_FALSE(book.load(RankingList::Ranking));
    EXPECT_EQ(book.table(RankingList::Ranking).entries[1], EmptyRankingEntry());
}

}  // namespace
}  // namespace zephron::testing
