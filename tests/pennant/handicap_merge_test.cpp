// The handicap proposals of a finished pennant and the merge of finished pennant files.
#include <gtest/gtest.h>

#include "pennant/model/handicap_model.h"
#include "pennant/model/pennant_merge.h"
#include "pennant/model/standings.h"
#include "pennant_fixture.h"
#include "players/model/player_file.h"

namespace zephron::pennant {
namespace {

using testing::NewMatchEntry;
using testing::PlayedEntry;
using testing::SampleHeader;
using testing::TempFolder;
using testing::WritePennant;

// Records every message and answers YesNo questions with the answer field, and anything else with
// Ok, so tests can steer confirmations and check the texts shown.
class ScriptedAnswers final : public core::Prompter {
  public:
    core::MessageAnswer ask(const core::Message& message) override {
        shown.push_back(message);
        return message.buttons == core::MessageButtons::YesNo ? answer : core::MessageAnswer::Ok;
    }
    core::MessageAnswer answer = core::MessageAnswer::Yes;
    std::vector<core::Message> shown;
};

// Sets only the player code, roster position and runs batted in, the fields these tests vary.
StandingRow Standing(int code, int position, int rbi) {
    StandingRow r;
    r.playerCode = code;
    r.rosterPosition = position;
    r.runsBattedIn = rbi;
    return r;
}

// Rows come out in roster position order, so code 2 is first. Each average is runs batted in over
// the match count 4, rounded, less the current handicap: code 3 gets 2101 / 4 = 525.25, rounded to
// 525, minus 50 = 475, the best. Each new handicap is the best average less the row's own, giving
// 475 - 375 = 100, 475 - 475 = 0 and 475 - 350 = 125.
TEST(HandicapModelTest, ProposalsGiveTheBestPlayerZero) {
    Standings standings;
    // Table order; the dialog lists the roster order.
    standings.rows = {Standing(3, 1, 2101), Standing(2, 0, 1500), Standing(4, 2, 1400)};
    PlayerDirectory players;
    players.names = {{2, "太郎"}, {3, "花子"}, {4, "次郎"}};
    players.handicaps = {{2, 0}, {3, 50}, {4, 0}};
    ScriptedAnswers prompter;
    HandicapModel model(standings, 4, players, prompter);
    ASSERT_EQ(model.rows().size(), 3u);
    EXPECT_EQ(model.rows()[0].code, 2);
    EXPECT_EQ(model.rows()[0].averageRuns, 375);       // 1500 / 4
    EXPECT_EQ(model.rows()[1].averageRuns, 525 - 50);  // 525.25 rounds to 525, less the handicap
    EXPECT_EQ(model.rows()[2].averageRuns, 350);
    EXPECT_EQ(model.rows()[0].newHandicap, "100");
    EXPECT_EQ(model.rows()[1].newHandicap, "0");
    EXPECT_EQ(model.rows()[2].newHandicap, "125");
    // Halves round toward the larger value, so 2.5 becomes 3 and -2.5 becomes -2.
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(-2.5), -2);
}

TEST(HandicapModelTest, BoxesTakeDigitsAndZeroToThousand) {
    Standings standings;
    standings.rows = {Standing(2, 0, 100)};
    PlayerDirectory players;
    ScriptedAnswers prompter;
    HandicapModel model(standings, 1, players, prompter);
    // Digits and backspace are accepted and letters refused.
    EXPECT_TRUE(model.acceptsKey(0, '7', 0));
    EXPECT_FALSE(model.acceptsKey(0, 'a', 0));
    EXPECT_TRUE(model.acceptsKey(0, '\b', 0));
    model.setText(0, "1000");
    // With "1000" in the box, a further digit is refused when the third argument is 0 but accepted
    // when it is 2.
    EXPECT_FALSE(model.acceptsKey(0, '1', 0));
    EXPECT_TRUE(model.acceptsKey(0, '1', 2));
    // Leaving the box checks the range. 1000 passes, while 1001 and an empty box each fail with
    // their own warning.
    EXPECT_TRUE(model.leaveBox(0));
    model.setText(0, "1001");
    EXPECT_FALSE(model.leaveBox(0));
    EXPECT_EQ(prompter.shown.back().text, "設定できるハンデは0～1000の範囲です");
    model.setText(0, "");
    EXPECT_FALSE(model.leaveBox(0));
    EXPECT_EQ(prompter.shown.back().text, "数値を入力してください");
    // After the empty box is refused, the row's proposal reads "0".
    EXPECT_EQ(model.rows()[0].newHandicap, "0");
}

// Code 2 has handicap 10 and 300 runs in one match, and code 3 has 500. So 300 - 10 = 290, and the
// proposal for code 2 is 500 - 290 = 210.
TEST(HandicapModelTest, ChangeWritesThePlayerFileOnlyAfterYes) {
    TempFolder folder;
    const std::string playerFile = folder.file("PLAYER.DAT");
    ASSERT_TRUE(players::CreatePlayerFile(playerFile));
    ASSERT_TRUE(players::WritePlayerSlot(playerFile, 2, {' ', 2, "太郎", "", 10}));
    ASSERT_TRUE(players::WritePlayerSlot(playerFile, 3, {' ', 3, "花子", "", 0}));
    Standings standings;
    standings.rows = {Standing(2, 0, 300), Standing(3, 1, 500)};
    const PlayerDirectory players = ReadPlayerDirectory(playerFile);
    ScriptedAnswers prompter;
    HandicapModel model(standings, 1, players, prompter);
    EXPECT_EQ(model.rows()[0].newHandicap, "210");
    // Answering No to the confirmation leaves the stored handicap at 10.
    prompter.answer = core::MessageAnswer::No;
    EXPECT_FALSE(model.change(playerFile));
    EXPECT_EQ(ReadPlayerDirectory(playerFile).handicaps.at(2), 10);
    // Box 1 is code 3's row, and 5000 lies above the 1000 limit.
    model.setText(1, "5000");
    prompter.answer = core::MessageAnswer::Yes;
    EXPECT_FALSE(model.change(playerFile));  // a wrong box stops it before the question
    model.setText(1, "5");
    // With a valid box and Yes, both rows are written and a closing message titled as checked is
    // shown last.
    ASSERT_TRUE(model.change(playerFile));
    EXPECT_EQ(prompter.shown.back().title, "変更終了");
    EXPECT_EQ(ReadPlayerDirectory(playerFile).handicaps.at(2), 210);
    EXPECT_EQ(ReadPlayerDirectory(playerFile).handicaps.at(3), 5);
}

// Writes finished one-match pennants into a temporary folder and answers prompts through
// ScriptedAnswers.
class PennantMergeTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ScriptedAnswers prompter;

    // Writes one played entry per listed code in match 1, with values that differ by position and
    // the given date, under a one-match header.
    std::string finished(const std::string& name, const std::vector<int>& codes, const std::string& date) {
        const std::string path = folder.file(name);
        std::vector<PennantEntry> match;
        for (std::size_t i = 0; i < codes.size(); ++i)
            match.push_back(PlayedEntry(
                1, {codes[i], 4, 100 * static_cast<int>(i + 1), static_cast<int>(codes.size() - i)},
                static_cast<int>(codes.size()), date));
        WritePennant(path, SampleHeader(1), codes, {match});
        return path;
    }
};

TEST_F(PennantMergeTest, NewBaseGetsEveryFileAppendedInListOrder) {
    const std::string a = finished("A.sav", {1, 2}, "20261101");
    const std::string b = finished("B.sav", {2, 3}, "20261201");
    const std::string base = folder.file("ALL.sav");
    // The base does not exist yet, so it is created from the list. Its header has participant
    // count '0' and counts the matches of both files.
    ASSERT_TRUE(MergePennantFiles(base, {a, b}, prompter));
    PennantLoad load = ReadPennantFile(base);
    ASSERT_TRUE(load.pennant);
    const PennantHeader h = load.pennant->state.header;
    EXPECT_EQ(h.participantCount, '0');
    EXPECT_EQ(h.matchCount, 2);
    EXPECT_EQ(h.matchesStarted, 2);
    EXPECT_EQ(h.levelSplit, '1');
    EXPECT_EQ(h.titlePointsOn, '1');
    EXPECT_EQ(h.orderMode, ' ');
    EXPECT_EQ(h.levelFlags[1], '1');
    EXPECT_EQ(h.titleFlags[0], '\0');
    const auto entries = load.pennant->image.entries();
    ASSERT_EQ(entries.size(), 8u);  // two rosters and two matches of two
    EXPECT_EQ(entries[4].matchNumber, 0);
    // Entry 6 lies in B's part of the file, so it carries B's date.
    EXPECT_EQ(entries[6].date, "20261201");
    // The merged file reads as statistics of three players.
    const Standings standings = LoadPennantStandings(*load.pennant, PlayerDirectory{});
    // Codes 1, 2 and 3 across both files make three participants.
    EXPECT_EQ(standings.participants, 3);
}

TEST_F(PennantMergeTest, ExistingBaseBecomesAStatisticsFileAndGrows) {
    const std::string base = finished("BASE.sav", {1, 2}, "20261001");
    const std::string a = finished("A.sav", {1, 2, 3}, "20261101");
    // The existing base keeps its own 4 entries (2 roster, 2 played) and gains A's 6 (3 roster, 3
    // played).
    ASSERT_TRUE(MergePennantFiles(base, {a}, prompter));
    PennantLoad load = ReadPennantFile(base);
    ASSERT_TRUE(load.pennant);
    EXPECT_EQ(load.pennant->state.header.participantCount, '0');
    EXPECT_EQ(load.pennant->state.header.levelFlags[5], ' ');
    EXPECT_EQ(load.pennant->state.header.titleFlags[0], '1');  // kept
    // The base's one match plus A's one.
    EXPECT_EQ(load.pennant->state.header.matchCount, 2);
    EXPECT_EQ(load.pennant->image.entries().size(), 4u + 6u);
}

TEST_F(PennantMergeTest, AnUnfinishedFileStopsTheMergeBeforeAnythingIsWritten) {
    const std::string base = finished("BASE.sav", {1, 2}, "20261001");
    const core::Bytes before = testing::FileBytes(base);
    const std::string a = finished("A.sav", {1, 2}, "20261101");
    const std::string open = folder.file("OPEN.sav");
    PennantHeader h = SampleHeader(5);
    // A five-match header with only one match played makes this pennant unfinished.
    WritePennant(open, h, {1, 2}, {{PlayedEntry(1, {1, 4, 100, 1}, 2), PlayedEntry(1, {2, 4, 50, 2}, 2)}});
    const std::string skipped = folder.file("SKIP.sav");
    // The second entry is a new-match entry rather than a played one, and this file is also
    // refused as unfinished.
    WritePennant(skipped, SampleHeader(1), {1, 2},
                 {{PlayedEntry(1, {1, 4, 100, 0}, 2), NewMatchEntry(1, 2, 4)}});

    // Each bad file comes after a good one, yet the merge still refuses with exactly one message
    // naming the bad file and leaves the base unchanged. So every file is checked before the base
    // is written.
    for (const std::string& bad : {open, skipped}) {
        prompter.shown.clear();
        EXPECT_FALSE(MergePennantFiles(base, {a, bad}, prompter));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "ペナントデータファイルエラー");
        EXPECT_EQ(prompter.shown[0].text, bad + "\nこのファイルはまだ全日程を終えていません");
        EXPECT_EQ(testing::FileBytes(base), before);
    }
    // A damaged file is named with its fault, and nothing is written either.
    core::Bytes cut = testing::FileBytes(a);
    // Three bytes short, A cannot be read. The message tells of the cut, and the base stays
    // unchanged.
    cut.resize(cut.size() - 3);
    ASSERT_TRUE(core::writeFileAtomically(a, cut));
    EXPECT_FALSE(MergePennantFiles(base, {a}, prompter));
    EXPECT_NE(prompter.shown.back().text.find("途中で切れています"), std::string::npos);
    EXPECT_EQ(testing::FileBytes(base), before);
}

// Two finished leagues of the longest kind merge into a file longer than one league: it opens
// again and takes a further merge. A merge that would pass what the reader opens is refused
// before anything is written, and a longer file is refused unread.
TEST_F(PennantMergeTest, EveryMergedFileOpensAgainAndOversizeIsRefusedFirst) {
    // Ten players over seventy matches, so each league file holds 10 roster entries plus 700
    // played entries.
    const std::vector<int> codes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const auto league = [&](const std::string& name) {
        std::vector<std::vector<PennantEntry>> matches;
        for (int k = 1; k <= 70; ++k) {
            std::vector<PennantEntry> match;
            for (int i = 0; i < 10; ++i)
                match.push_back(PlayedEntry(k, {codes[static_cast<std::size_t>(i)], 3, 10 * i, 10 - i}, 10));
            matches.push_back(match);
        }
        const std::string path = folder.file(name);
        WritePennant(path, SampleHeader(70), codes, matches);
        return path;
    };
    const std::string a = league("A.sav");
    const std::string b = league("B.sav");
    const std::string base = folder.file("ALL.sav");
    ASSERT_TRUE(MergePennantFiles(base, {a, b}, prompter));
    PennantLoad load = ReadPennantFile(base);
    ASSERT_TRUE(load.pennant) << load.error->text;
    // The merged file is longer than kPennantFileMaxSize, yet it reads back with 140 matches and
    // takes a further merge.
    EXPECT_GT(testing::FileBytes(base).size(), kPennantFileMaxSize);
    EXPECT_EQ(load.pennant->state.header.matchCount, 140);
    ASSERT_TRUE(MergePennantFiles(base, {a}, prompter));
    ASSERT_TRUE(ReadPennantFile(base).pennant);

    // A statistics file a few records short of the bound takes no further league.
    PennantImage full;
    PennantHeader h = SampleHeader(0);
    h.participantCount = '0';
    full.setHeader(h);
    // An entry ten slots below kMergedPennantMaxSlots grows the image to that length, so adding
    // A's 710 entries would pass the bound.
    full.setEntry(static_cast<int>(kMergedPennantMaxSlots) - 10, PennantEntry{});
    const std::string nearlyFull = folder.file("FULL.sav");
    ASSERT_TRUE(core::writeFileAtomically(nearlyFull, full.bytes()));
    ASSERT_TRUE(ReadPennantFile(nearlyFull).pennant);
    const core::Bytes before = testing::FileBytes(nearlyFull);
    prompter.shown.clear();
    EXPECT_FALSE(MergePennantFiles(nearlyFull, {a}, prompter));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find("大きすぎます"), std::string::npos) << prompter.shown[0].text;
    // The refusal comes before any write, so the file's bytes are unchanged.
    EXPECT_EQ(testing::FileBytes(nearlyFull), before);

    // An entry past kMergedPennantMaxSlots makes the file longer than the reader opens. The read
    // fails, and its error names the bound.
    full.setEntry(static_cast<int>(kMergedPennantMaxSlots) + 1, PennantEntry{});
    ASSERT_TRUE(core::writeFileAtomically(nearlyFull, full.bytes()));
    const PennantLoad tooLong = ReadPennantFile(nearlyFull);
    ASSERT_TRUE(tooLong.error);
    EXPECT_NE(tooLong.error->text.find(std::to_string(kMergedPennantMaxSlots)), std::string::npos);
}

}  // namespace
}  // namespace zephron::pennant
