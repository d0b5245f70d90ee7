/*
 * Tests personal level records: the 77-byte record layout inside 128-byte slots, how AddGame sorts
 * each thrown ball into a class and keeps best, worst and totals, and how FinishedGameOf turns
 * engine state into a finished game. The file tests run PersonalRecordKeeper in a temporary
 * folder. They check byte-for-byte that CountGameStart and RecordGameResult rewrite only the right
 * slot's record, and they cover level mismatches, missing, short or blocked files, and clearing.
 * Expected bytes come from the fixture's own slot builder, not from the encoder.
 */
#include <gtest/gtest.h>

#include "records/model/personal_record.h"
#include "records/model/record_file_name.h"
#include "records_fixture.h"

using namespace zephron::core;
using namespace zephron::records;

namespace zephron::testing {
namespace {

// points[0] is not read. Balls 1–10 use indices 1–10, and thrown limits how many of them count.
FinishedGame Game(int level, int score, std::array<std::int16_t, 11> points, int thrown = 10) {
    FinishedGame game;
    game.level = level;
    game.score = score;
    game.points = points;
    game.ballsThrown = thrown;
    return game;
}

TEST(PersonalRecordLayout, AFreshFileHoldsTenInitialSlots) {
    EXPECT_EQ(InitialPersonalFile(), FreshFile());
}

TEST(PersonalRecordLayout, FieldsSitAtTheirOffsets) {
    PersonalLevelRecord r;
    r.levelCode = 'X';
    r.gamesCompleted = 1;
    r.bestScore = 0x1234;
    r.worstScore = -2;
    r.totalScore = 2;
    r.chancePoints = -30;
    r.homeRuns = 4;
    r.strongHits = 5;
    r.hits = 6;
    r.weakHits = 7;
    r.misses = 8;
    r.gamesStarted = 9;
    // Layout traced: code 1 byte, completed 8, best and worst 2 each, then eight doubles. That is
    // 77 bytes, and the slot pads to 128.
    const Bytes expected = LevelSlot({'X', 1, 0x1234, -2, 2, -30, 4, 5, 6, 7, 8, 9});
    const Bytes bytes = EncodePersonalLevelRecord(r);
    ASSERT_EQ(bytes.size(), kPersonalRecordSize);
    // Encoding yields only the 77-byte record, not the padded slot.
    EXPECT_EQ(bytes, Bytes(expected.begin(), expected.begin() + 77));
    // Decoding reads from a full 128-byte slot.
    EXPECT_EQ(DecodePersonalLevelRecord(expected.data(), expected.size()), r);
}

TEST(PersonalRecordCounting, TheDocumentedGameFillsEveryClass) {
    PersonalLevelRecord r = PersonalLevelRecord::Initial(1);
    // Classes as traced: at most 0 is a miss, under 40 weak, under 70 a hit, under 100 strong, 100
    // and up a home run. Balls 1–10 here are 0,15,40,69,70,99,100,100,0,120.
    AddGame(r, Game(1, 593, {0, 0, 15, 40, 69, 70, 99, 100, 100, 0, 120}));
    EXPECT_EQ(r.misses, 2);
    EXPECT_EQ(r.weakHits, 1);
    EXPECT_EQ(r.hits, 3);  // 40, 69 and the tenth ball's 120 halved to 60
    EXPECT_EQ(r.strongHits, 2);
    EXPECT_EQ(r.homeRuns, 2);
    // Chance points take the tenth ball's raw value, not the halved one.
    EXPECT_EQ(r.chancePoints, 120);
    EXPECT_EQ(r.gamesCompleted, 1);
    EXPECT_EQ(r.totalScore, 593);
}

TEST(PersonalRecordCounting, TheTenthBallIsHalvedOnlyWhenPositive) {
    const struct {
        std::int16_t tenth;
        double PersonalLevelRecord::*counter;
    } cases[] = {
        {198, &PersonalLevelRecord::strongHits}, {200, &PersonalLevelRecord::homeRuns},
        {-30, &PersonalLevelRecord::misses},     {1, &PersonalLevelRecord::misses},
        {2, &PersonalLevelRecord::weakHits},     {79, &PersonalLevelRecord::weakHits},
        {80, &PersonalLevelRecord::hits},
    };
    for (const auto& c : cases) {
        PersonalLevelRecord r = PersonalLevelRecord::Initial(3);
        std::array<std::int16_t, 11> points{};
        // fill also sets the unused index 0. Balls 1–9 score 40, so hits reaches 10 only when the
        // tenth also lands there.
        points.fill(40);  // balls 1-9 are hits
        points[10] = c.tenth;
        AddGame(r, Game(3, 500, points));
        EXPECT_EQ(r.*c.counter, c.counter == &PersonalLevelRecord::hits ? 10 : 1) << c.tenth;
        // Every thrown ball lands in exactly one class.
        EXPECT_EQ(r.misses + r.weakHits + r.hits + r.strongHits + r.homeRuns, 10) << c.tenth;
        EXPECT_EQ(r.chancePoints, c.tenth);
    }
}

TEST(PersonalRecordCounting, TheFirstGameSetsBestAndWorstThenEachMovesAlone) {
    PersonalLevelRecord r = PersonalLevelRecord::Initial(2);
    // The initial best of -999 and worst of 9999 give way to the first score for both.
    AddGame(r, Game(2, 420, {}));
    EXPECT_EQ(r.bestScore, 420);
    EXPECT_EQ(r.worstScore, 420);
    AddGame(r, Game(2, 700, {}));
    EXPECT_EQ(r.bestScore, 700);
    EXPECT_EQ(r.worstScore, 420);
    AddGame(r, Game(2, -50, {}));
    EXPECT_EQ(r.bestScore, 700);
    EXPECT_EQ(r.worstScore, -50);
    EXPECT_EQ(r.totalScore, 1070);
}

TEST(PersonalRecordCounting, BallsARestartedGameNeverThrewAreNotCounted) {
    PersonalLevelRecord r = PersonalLevelRecord::Initial(1);
    // Balls 4-10 still hold points of an earlier game; they were not thrown in this one.
    AddGame(r, Game(1, 30, {0, 0, 30, 0, 100, 100, 100, 100, 100, 100, 200}, 3));
    EXPECT_EQ(r.misses, 2);
    EXPECT_EQ(r.weakHits, 1);
    EXPECT_EQ(r.homeRuns, 0);
    EXPECT_EQ(r.chancePoints, 0);
    EXPECT_EQ(r.gamesCompleted, 1);
}

TEST(PersonalRecordCounting, FinishedGameTakesTheEngineFields) {
    GameState state;
    state.ballsLeft = 4;
    ReplayRecord replay;
    replay.levelCode = 'X';
    replay.finalScore = 320;
    RankingEntry entry;
    entry.points[3] = 77;
    const FinishedGame game = FinishedGameOf(state.ballsLeft, replay, entry, 120);
    // Level code 'X' maps to level 10.
    EXPECT_EQ(game.level, 10);
    // 320 - 120 = 200.
    EXPECT_EQ(game.score, 200);  // a pennant score handicap is taken off
    // 10 balls minus the 4 left gives 6 thrown.
    EXPECT_EQ(game.ballsThrown, 6);
    EXPECT_EQ(game.points[3], 77);
}

class PersonalRecordFile : public ::testing::Test {
  protected:
    std::string path() const { return keeper.pathFor("太郎"); }
    TempFolder temp;
    RecordingPrompter prompter;
    // The keeper and its prompter share the test's temporary folder. Shown messages collect in
    // prompter.shown.
    PersonalRecordKeeper keeper{temp.folder(), prompter};
};

TEST_F(PersonalRecordFile, CountGameStartCreatesTheFileAndCountsOneLevel) {
    EXPECT_EQ(path(), temp.file("太郎.rec"));
    // Surrounding spaces are trimmed, so the same file as path() is used. Slot 4 starts at 3 × 128
    // and gets started = 1, with best and worst still initial.
    ASSERT_TRUE(keeper.CountGameStart(" 太郎 ", 4));
    Bytes expected = FreshFile();
    const Bytes slot = LevelSlot({'4', 0, -999, 9999, 0, 0, 0, 0, 0, 0, 0, 1});
    std::copy(slot.begin(), slot.end(), expected.begin() + 3 * 128);
    EXPECT_EQ(ReadBytes(path()), expected);
    EXPECT_EQ(keeper.startLevel(), 4);
}

TEST_F(PersonalRecordFile, RecordGameResultChangesOnlyTheRecordOfItsSlot) {
    // Bytes past each record carry no meaning but stay as they were; so does a tail.
    Bytes file = FreshFile();
    for (int n = 1; n <= 10; ++n)
        file[static_cast<std::size_t>(n - 1) * 128 + 100] = static_cast<std::uint8_t>(0xA0 + n);
    file.push_back(0x55);
    WriteBytes(path(), file);

    ASSERT_TRUE(keeper.CountGameStart("太郎", 10));
    // Level 10 result: ball 1 is a home run, balls 2–9 at 0 and the tenth at -30 are 9 misses, and
    // chance is -30.
    ASSERT_EQ(keeper.RecordGameResult("太郎", Game(10, 150, {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, -30})),
              PersonalRecordKeeper::Outcome::Recorded);
    Bytes expected = file;
    const Bytes slot = LevelSlot({'X', 1, 150, 150, 150, -30, 1, 0, 0, 0, 9, 1});
    // Only the first 77 bytes of slot 10 change.
    std::copy(slot.begin(), slot.begin() + 77, expected.begin() + 9 * 128);
    EXPECT_EQ(ReadBytes(path()), expected);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PersonalRecordFile, ALevelMismatchWritesNothingAndSaysBothLevels) {
    ASSERT_TRUE(keeper.CountGameStart("太郎", 3));
    const Bytes before = ReadBytes(path());
    EXPECT_EQ(keeper.RecordGameResult("太郎", Game(5, 400, {})),
              PersonalRecordKeeper::Outcome::LevelMismatch);
    EXPECT_EQ(ReadBytes(path()), before);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const Message& m = prompter.shown[0];
    EXPECT_EQ(m.title, "成績書き込みエラー");
    EXPECT_EQ(m.text,
              "ゲーム開始時と終了時のレベルが違います。\r\n作者に状況を報告して下さい。\r\n"
              "スタートレベル3 エンドレベル5");
    EXPECT_EQ(m.icon, MessageIcon::Error);
    EXPECT_TRUE(m.systemModal);
}

TEST_F(PersonalRecordFile, AMissingFileIsCreatedAtTheEndToo) {
    ASSERT_TRUE(keeper.CountGameStart("太郎", 2));
    std::filesystem::remove(pathFromUtf8(path()));
    ASSERT_EQ(keeper.RecordGameResult("太郎", Game(2, 90, {})), PersonalRecordKeeper::Outcome::Recorded);
    const auto levels = ReadPersonalFile(path());
    ASSERT_TRUE(levels);
    EXPECT_EQ((*levels)[2].gamesCompleted, 1);
    // The start count was lost with the deleted file, so only the completion is recorded in the
    // recreated file.
    EXPECT_EQ((*levels)[2].gamesStarted, 0);
    EXPECT_EQ((*levels)[1], PersonalLevelRecord::Initial(1));
}

TEST_F(PersonalRecordFile, AShortFileReadsAndGrowsWithInitialSlots) {
    // Two whole slots and part of a third record: the third reads as fresh.
    Bytes file = FreshFile();
    const Bytes two = LevelSlot({'2', 3, 500, 100, 900, 0, 0, 0, 0, 0, 30, 4});
    std::copy(two.begin(), two.end(), file.begin() + 128);
    // 296 bytes: slots 1–2 whole and 40 bytes of slot 3.
    file.resize(2 * 128 + 40);
    WriteBytes(path(), file);

    const auto levels = ReadPersonalFile(path());
    ASSERT_TRUE(levels);
    EXPECT_EQ((*levels)[2].gamesCompleted, 3);
    EXPECT_EQ((*levels)[3], PersonalLevelRecord::Initial(3));

    // Writing back rewrites all ten slots. The partial third and the missing slots become initial
    // and the file grows to 1280 bytes.
    ASSERT_TRUE(keeper.CountGameStart("太郎", 2));
    Bytes expected = FreshFile();
    const Bytes counted = LevelSlot({'2', 3, 500, 100, 900, 0, 0, 0, 0, 0, 30, 5});
    std::copy(counted.begin(), counted.end(), expected.begin() + 128);
    EXPECT_EQ(ReadBytes(path()), expected);
}

TEST_F(PersonalRecordFile, ClearingWritesTheInitialSlotsAgain) {
    ASSERT_TRUE(keeper.CountGameStart("太郎", 1));
    ASSERT_EQ(keeper.RecordGameResult("太郎", Game(1, 800, {})), PersonalRecordKeeper::Outcome::Recorded);
    ASSERT_TRUE(keeper.ClearPersonalRecords("太郎"));
    EXPECT_EQ(ReadBytes(path()), FreshFile());
}

TEST_F(PersonalRecordFile, AFolderInTheWayIsAFileErrorAndStaysAFolder) {
    std::filesystem::create_directory(pathFromUtf8(path()));
    // A directory at the record path fails both calls and is left in place.
    EXPECT_FALSE(keeper.CountGameStart("太郎", 1));
    EXPECT_EQ(keeper.RecordGameResult("太郎", Game(1, 10, {})), PersonalRecordKeeper::Outcome::FileError);
    EXPECT_TRUE(std::filesystem::is_directory(pathFromUtf8(path())));
}

}  // namespace
}  // namespace zephron::testing
