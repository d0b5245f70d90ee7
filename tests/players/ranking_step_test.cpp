/*
 * Runs RankingBook::rankCurrentGame end to end on real files. The fixture builds a finished game,
 * resets the current entry and ranks it through a scripted UI that records notices and windows. A
 * game is entered into the ranking list and the all-time list of its level, each file is saved,
 * and each list is shown. A second RankingBook on the same settings acts as another copy of the
 * program that writes the files while name entry is open or after a window. The step must then
 * show an error prompt, redo the ranking on the new contents and keep both games.
 */
#include <chrono>
#include <functional>

#include "players/model/ranking_book.h"
#include "ranking_fixture.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::testing {
namespace {

// The name entry and ranking windows of the step, answering from a script.
class ScriptedRankingUi final : public RankingStepUi {
  public:
    // Records the notice, then runs the optional hook so another program can write meanwhile. It
    // answers with the next scripted name, or with the preset name once the script is used up.
    std::string askRankInName(const RankInNotice& notice) override {
        notices.push_back(notice);
        if (duringNameEntry)
            duringNameEntry();
        if (names.empty())
            return notice.presetName;
        std::string name = names.front();
        names.pop_front();
        return name;
    }
    // Records each window in order; onWindow lets a test act right after a list has been shown.
    void showRankingWindow(RankingList list, int level) override {
        windows.emplace_back(list, level);
        if (onWindow)
            onWindow(list);
    }
    std::vector<RankInNotice> notices;
    // Names typed in order, one for each name entry.
    std::deque<std::string> names;
    std::vector<std::pair<RankingList, int>> windows;
    std::function<void()> duringNameEntry;
    std::function<void(RankingList)> onWindow;
};

class RankingStepTest : public PlayersTest {
  protected:
    // An individual game with no balls left, dated 2026/12/13, which the step ranks. Tests change
    // its mode, balls left or handicap to test other cases.
    FinishedGame game(int level, int score, const std::string& player = "太郎") const {
        FinishedGame g;
        g.gameMode = ModeIndividual;
        g.ballsLeft = 0;
        g.level = level;
        g.score = score;
        g.playerName = player;
        g.today = {2026, 12, 13};
        return g;
    }
    // A new game ends: its entry as the engine filled it, the written marks cleared.
    RankingStepResult rank(const FinishedGame& g, const std::vector<int>& points = std::vector<int>(10, 50)) {
        // current is refilled from the points each time, so a previous step's name and date do not
        // carry over. Clearing the written marks lets the same book save again.
        current = playedEntry(points);
        book.clearWrittenFlags();
        return book.rankCurrentGame(g, current, replay, ui);
    }
    void writeBoth(const RankingTable& table) {
        writeTable(settings.rankingPath(), table);
        writeTable(settings.allTimeRankingPath(), table);
    }
    RankingTable stored(RankingList list) {
        return DecodeRankingFile(
            readAll(list == RankingList::Ranking ? settings.rankingPath() : settings.allTimeRankingPath()));
    }
    // Another program writes a file: its time moves on clearly, whatever the clock's grain.
    static void touchLater(const std::string& path) {
        const auto p = fs::path(path);
        fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5));
    }

    // Another copy of the game on the same files ranks a game of its own at `level` while our
    // name entry is open (once); `around` runs before and after its save.
    void anotherProgramRanksDuringNameEntry(int level, std::function<void(bool saved)> around) {
        // The once flag in the mutable capture lets the other program rank only at the first name
        // entry, so the redone step's second name entry runs undisturbed.
        ui.duringNameEntry = [this, level, around, once = false]() mutable {
            if (once)
                return;
            once = true;
            around(false);
            RankingEntry theirs = playedEntry(std::vector<int>(10, 90));
            // The other book has its own prompter and file set, so its prompts never show up in
            // ours. Its 900 at the same level ranks above our game.
            other.rankCurrentGame(game(level, 900, "他人"), theirs, markedReplay(9), otherUi);
            around(true);
        };
    }

    RankingBook book{settings, prompter, fileSet};
    ScriptedFileSet otherFileSet{settings};
    ScriptedPrompter otherPrompter;
    // A second book on the same settings, so it reads and writes the same two files as book.
    RankingBook other{settings, otherPrompter, otherFileSet};
    HeadlessRankingUi otherUi;
    ScriptedRankingUi ui;
    RankingEntry current;
    // The replay saved with our game, told apart from the other program's replay 9 by its mark.
    ReplayRecord replay = markedReplay(4321);
};

TEST_F(RankingStepTest, OnFreshFilesAnyScoreAboveTheEmptyMarkTakesRankOne) {
    writeAll(settings.rankingPath(), NewRankingFileBytes());
    writeAll(settings.allTimeRankingPath(), NewRankingFileBytes());
    // -999 is the empty entry's score, so it beats no empty slot. The step counts as entered but
    // ranks nowhere, asks no name and leaves the file as new.
    const RankingStepResult low = rank(game(2, -999));
    EXPECT_TRUE(low.entered);
    EXPECT_FALSE(low.rankingRank || low.allTimeRank);
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_EQ(readAll(settings.rankingPath()), NewRankingFileBytes());

    // -998 beats the empty mark, so the game takes rank 1 in both lists. One notice carries both
    // lines, and the ranking window is shown before the all-time one.
    const RankingStepResult result = rank(game(2, -998));
    EXPECT_EQ(result.rankingRank, 1);
    EXPECT_EQ(result.allTimeRank, 1);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0].allTimeLine(), "歴代の1位にランクインされました");
    EXPECT_EQ(ui.notices[0].rankingLine(), "1位にランクインされました");
    EXPECT_EQ(ui.windows, (std::vector<std::pair<RankingList, int>>{{RankingList::Ranking, 2},
                                                                    {RankingList::AllTime, 2}}));
    for (RankingList list : {RankingList::Ranking, RankingList::AllTime}) {
        const RankingTable t = stored(list);
        EXPECT_EQ(t.entry(2, 1).score, -998);
        // The replay is stored under the same number as its entry.
        EXPECT_EQ(t.replay(2, 1), replay);
        EXPECT_EQ(t.entry(2, 2), EmptyRankingEntry());
    }
}

TEST_F(RankingStepTest, AGameEnteredIsStoredByteForByteWithTheTypedName) {
    writeBoth(emptyTable());
    // Spaces around names are trimmed: the preset " 太郎" becomes "太郎" and the typed " 花子 " becomes
    // "花子". current receives that name and the game's date.
    ui.names = {" 花子 "};
    const std::vector<int> points{100, 47, -10, 0, 55, 70, 12, 3, 40, 200};
    rank(game(10, 517, " 太郎"), points);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0].presetName, "太郎");
    EXPECT_EQ(current.entryName, "花子");
    EXPECT_EQ(current.recordDate, "2026/12/13");

    const Bytes file = readAll(settings.allTimeRankingPath());
    ASSERT_EQ(file.size(), 51600u);
    const Bytes slot =
        entrySlot(517, kHanakoSjis, "0000000000", "0000000000", "0000000000", points, "2026/12/13");
    // Level 10, rank 1 is entry 91, at byte 90 × 128 = 11520. Its replay is at 25800 + 90 × 258 =
    // 49020.
    EXPECT_TRUE(std::equal(slot.begin(), slot.end(), file.begin() + 90 * 128));
    const Bytes replayBytes = EncodeReplayRecord(replay);
    EXPECT_TRUE(std::equal(replayBytes.begin(), replayBytes.end(), file.begin() + 25800 + 90 * 258));
    EXPECT_EQ(stored(RankingList::Ranking).entry(10, 1).entryName, "花子");
}

TEST_F(RankingStepTest, ATieGoesBelowTheOlderEntry) {
    RankingTable table = emptyTable();
    const int scores[] = {900, 800, 700, 600};
    for (int rank = 1; rank <= 4; ++rank)
        table.entry(3, rank) = storedEntry(scores[rank - 1], "r" + std::to_string(rank), "2020/01/01");
    writeBoth(table);
    // A score of 700 ties rank 3 and goes below it, to rank 4, and the old rank 4 moves to rank 5.
    const RankingStepResult result = rank(game(3, 700));
    EXPECT_EQ(result.rankingRank, 4);
    EXPECT_EQ(result.allTimeRank, 4);
    const RankingTable t = stored(RankingList::Ranking);
    EXPECT_EQ(t.entry(3, 3).entryName, "r3");
    EXPECT_EQ(t.entry(3, 4).score, 700);
    EXPECT_EQ(t.entry(3, 4).entryName, "太郎");
    EXPECT_EQ(t.entry(3, 5).entryName, "r4");
}

TEST_F(RankingStepTest, AFullListOfEqualScoresTakesOnlyAHigherOne) {
    RankingTable table = emptyTable();
    for (int rank = 1; rank <= 10; ++rank)
        table.entry(5, rank) = storedEntry(500, "r" + std::to_string(rank), "2020/01/01");
    writeBoth(table);
    const Bytes before = readAll(settings.rankingPath());

    // A score equal to all ten entries does not enter: no notice, and the file is unchanged byte
    // for byte.
    const RankingStepResult equal = rank(game(5, 500));
    EXPECT_FALSE(equal.rankingRank || equal.allTimeRank);
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_EQ(readAll(settings.rankingPath()), before);

    // 501 takes rank 1; the old rank 10 drops out and r9 ends last.
    const RankingStepResult higher = rank(game(5, 501, "花子"));
    EXPECT_EQ(higher.rankingRank, 1);
    const RankingTable t = stored(RankingList::Ranking);
    EXPECT_EQ(t.entry(5, 1).entryName, "花子");
    EXPECT_EQ(t.entry(5, 10).entryName, "r9");
}

TEST_F(RankingStepTest, AGameOnlyInTheAllTimeListShowsOnlyThatRank) {
    RankingTable full = emptyTable();
    for (int rank = 1; rank <= 10; ++rank)
        full.entry(2, rank) = storedEntry(900, "r", "2020/01/01");
    writeTable(settings.rankingPath(), full);
    writeTable(settings.allTimeRankingPath(), emptyTable());
    const Bytes rankingBefore = readAll(settings.rankingPath());

    // The level 2 ranking list is full of 900s, so 100 enters only the all-time list. The notice's
    // ranking line is empty, only the all-time window is shown, and the ranking file stays as it
    // was.
    const RankingStepResult result = rank(game(2, 100));
    EXPECT_FALSE(result.rankingRank);
    EXPECT_EQ(result.allTimeRank, 1);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0].rankingLine(), "");
    EXPECT_EQ(ui.notices[0].allTimeLine(), "歴代の1位にランクインされました");
    EXPECT_EQ(ui.windows, (std::vector<std::pair<RankingList, int>>{{RankingList::AllTime, 2}}));
    EXPECT_EQ(readAll(settings.rankingPath()), rankingBefore);
}

TEST_F(RankingStepTest, RunningTheStepTwiceForTheSameGameRanksItOnce) {
    writeBoth(emptyTable());
    ASSERT_EQ(rank(game(1, 300)).rankingRank, 1);
    // After the step the current entry, now with name and date, matches the last ranked game.
    EXPECT_TRUE(book.isSameAsLastRanked(current));
    const Bytes before = readAll(settings.rankingPath());
    book.clearWrittenFlags();
    // Run again with the same filled entry: the step stops before any name entry or write, and the
    // game is stored once.
    const RankingStepResult again = book.rankCurrentGame(game(1, 300), current, replay, ui);
    EXPECT_FALSE(again.entered);
    EXPECT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(readAll(settings.rankingPath()), before);
    EXPECT_EQ(stored(RankingList::Ranking).entry(1, 2), EmptyRankingEntry());
}

TEST_F(RankingStepTest, GamesThatAreNotRankedLeaveEverythingAlone) {
    struct Case {
        const char* what;
        int mode;
        int ballsLeft;
    };
    const Case cases[] = {{"replay", ModeReplay, 0},
                          {"original pitcher", ModeOriginalPitcher, 0},
                          {"one-ball replay", ModeOneBallReplay, 0},
                          {"ended by the restart rule", ModeIndividual, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a game that is never ranked. No prompt appears, the missing ranking file is
        // not created, and no step is left in progress.
        FinishedGame g = game(1, 800);
        g.gameMode = c.mode;
        g.ballsLeft = c.ballsLeft;
        EXPECT_FALSE(rank(g).entered);
    }
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(fileExists(settings.rankingPath()));
    EXPECT_FALSE(book.stepInProgress());
}

TEST_F(RankingStepTest, APennantGameWithScoreHandicapIsRankedWithoutIt) {
    writeBoth(emptyTable());
    FinishedGame g = game(4, 620);
    // In a series game with score handicap on, the handicap is taken off: 620 - 120 = 500 is
    // stored. With it off, the full 620 is stored above that 500 at rank 1.
    g.gameMode = ModeSeries;
    g.handicap = 120;
    g.pennantScoreHandicapOn = true;
    rank(g);
    EXPECT_EQ(stored(RankingList::Ranking).entry(4, 1).score, 500);
    g.pennantScoreHandicapOn = false;
    rank(g);
    EXPECT_EQ(stored(RankingList::Ranking).entry(4, 1).score, 620);
}

TEST_F(RankingStepTest, AFileChangedByAnotherProgramIsRankedAgainOnItsNewContents) {
    writeBoth(emptyTable());
    // The other program's 900 goes to level 6, rank 1 during our first name entry. Moving both
    // file times on afterwards makes the change visible whatever the clock's grain.
    anotherProgramRanksDuringNameEntry(6, [this](bool saved) {
        if (!saved)
            return;
        touchLater(settings.rankingPath());
        touchLater(settings.allTimeRankingPath());
    });
    // The first name goes with the first try and the second with the redo; only the redo's name is
    // stored.
    ui.names = {"一回目", "二回目"};

    // The first notice says rank 1, and the redo after the error prompt says rank 2, under the
    // other game's 900. Entry 3 staying empty shows the first try was not written as well.
    const RankingStepResult result = rank(game(6, 400));
    EXPECT_EQ(result.redone, 1);
    EXPECT_EQ(result.rankingRank, 2);
    EXPECT_EQ(result.allTimeRank, 2);
    ASSERT_EQ(ui.notices.size(), 2u);
    EXPECT_EQ(ui.notices[0].rankingRank, 1);
    EXPECT_EQ(ui.notices[1].rankingRank, 2);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "ランキング書き込みエラー");
    EXPECT_EQ(prompter.shown[0].text, "ランキングファイルが書き換えられたので\n再度ランキング処理を行います");
    for (RankingList list : {RankingList::Ranking, RankingList::AllTime}) {
        const RankingTable t = stored(list);
        EXPECT_EQ(t.entry(6, 1).entryName, "他人");
        EXPECT_EQ(t.replay(6, 1), markedReplay(9));
        EXPECT_EQ(t.entry(6, 2).entryName, "二回目");
        EXPECT_EQ(t.entry(6, 3), EmptyRankingEntry());
    }
}

// On a file system with a coarse clock (a FAT drive, a network share) another program's save
// can keep the time and the size: it is still seen, and neither game is lost.
TEST_F(RankingStepTest, AnotherProgramsSaveThatKeepsTimeAndSizeIsStillSeen) {
    writeBoth(emptyTable());
    std::vector<std::pair<fs::path, fs::file_time_type>> times;
    // The file times are recorded before the other save and set back after it, with the size
    // unchanged. Neither time nor size shows the change, yet the step redoes once and keeps both
    // games.
    anotherProgramRanksDuringNameEntry(3, [&](bool saved) {
        if (!saved) {
            for (const std::string& path : {settings.rankingPath(), settings.allTimeRankingPath()})
                times.emplace_back(path, fs::last_write_time(path));
            return;
        }
        for (const auto& [path, time] : times) {
            ASSERT_EQ(fs::file_size(path), kRankingFileSize);
            fs::last_write_time(path, time);
        }
    });
    const RankingStepResult result = rank(game(3, 400));
    EXPECT_EQ(result.redone, 1);
    for (RankingList list : {RankingList::Ranking, RankingList::AllTime}) {
        const RankingTable t = stored(list);
        EXPECT_EQ(t.entry(3, 1).entryName, "他人");
        EXPECT_EQ(t.entry(3, 2).entryName, "太郎");
    }
}

TEST_F(RankingStepTest, TheRepairOfADamagedEntryIsNotTakenForAnotherProgramsWrite) {
    RankingTable table = emptyTable();
    // Entry 37 is level 4, rank 7; its invalid code gets it repaired when the file is loaded,
    // which rewrites the file.
    table.entries[37].speedCode[1] = 'Z';
    writeBoth(table);
    // Written long ago, so the repair on loading gives the file a clearly newer time.
    for (const std::string& path : {settings.rankingPath(), settings.allTimeRankingPath()})
        fs::last_write_time(fs::path(path), fs::last_write_time(fs::path(path)) - std::chrono::hours(1));
    const RankingStepResult result = rank(game(4, 10));
    EXPECT_EQ(result.redone, 0);
    EXPECT_EQ(result.rankingRank, 1);
    EXPECT_TRUE(prompter.shown.empty());
    // Our 10 beats the empty -999 at rank 1 and pushes the repaired entry from rank 7 to rank 8.
    EXPECT_EQ(stored(RankingList::Ranking).entry(4, 8).speedCode[1], '0');  // the damaged entry, moved down
}

TEST_F(RankingStepTest, AfterTheRankingWasSavedOnlyTheAllTimeListIsRedone) {
    writeBoth(emptyTable());
    // The hook fires when the ranking window is shown, after the ranking file was saved, and
    // rewrites the all-time file with another program's level 9 entry.
    ui.onWindow = [&](RankingList list) {
        if (list != RankingList::Ranking)
            return;
        RankingTable changed = emptyTable();
        changed.entry(9, 1) = storedEntry(1000, "他人", "2026/12/12");
        writeTable(settings.allTimeRankingPath(), changed);
        touchLater(settings.allTimeRankingPath());
    };
    const RankingStepResult result = rank(game(7, 333));
    // Only the all-time list is redone. The second notice has no ranking rank, each window is
    // shown once, and the ranking list holds our 333 only once.
    EXPECT_EQ(result.redone, 1);
    ASSERT_EQ(ui.notices.size(), 2u);
    EXPECT_EQ(ui.notices[0].rankingRank, 1);
    EXPECT_FALSE(ui.notices[1].rankingRank);
    EXPECT_EQ(ui.notices[1].allTimeRank, 1);
    EXPECT_EQ(ui.windows, (std::vector<std::pair<RankingList, int>>{{RankingList::Ranking, 7},
                                                                    {RankingList::AllTime, 7}}));
    const RankingTable ranking = stored(RankingList::Ranking);
    EXPECT_EQ(ranking.entry(7, 1).score, 333);
    EXPECT_EQ(ranking.entry(7, 2), EmptyRankingEntry());  // entered once only
    const RankingTable allTime = stored(RankingList::AllTime);
    EXPECT_EQ(allTime.entry(7, 1).score, 333);
    // Our game is entered into the new all-time contents, and the other program's level 9 entry
    // stays.
    EXPECT_EQ(allTime.entry(9, 1).entryName, "他人");
    // Both lists end marked as written.
    EXPECT_TRUE(book.written(RankingList::Ranking));
    EXPECT_TRUE(book.written(RankingList::AllTime));
}

}  // namespace
}  // namespace zephron::testing
