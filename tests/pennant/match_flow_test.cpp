// A pennant match played through its turns, with the file it writes.
#include <gtest/gtest.h>

#include "pennant/model/match_flow.h"
#include "pennant_fixture.h"

namespace zephron::pennant {
namespace {

using testing::NewMatchEntry;
using testing::Played;
using testing::PlayedEntry;
using testing::SampleHeader;
using testing::TempFolder;

// Fills all ten ball slots with one value, so a game's balls depend on a single number.
std::array<int, 10> Balls(int each) {
    std::array<int, 10> balls{};
    balls.fill(each);
    return balls;
}

// Each test gets its own fixture: a fresh TempFolder holding the pennant file the store writes,
// and a prompter that records every message shown.
class MatchFlowTest : public ::testing::Test {
  protected:
    TempFolder folder;
    PennantStore store{folder.file("ZEPHRON.SAV")};
    PlayerDirectory players;
    core::RecordingPrompter prompter;
    PennantState state;

    void SetUp() override {
        // Codes 1 to 5 give the names quoted in the turn and winner messages, so each test's
        // expected texts depend on this table.
        players.names = {{1, "太郎"}, {2, "花子"}, {3, "次郎"}, {4, "三郎"}, {5, "四郎"}};
    }

    // A new pennant of `codes` whose first match bats in that order at level 4.
    std::vector<PennantEntry> startPennant(const std::vector<int>& codes, bool scoreHandicap = false) {
        PennantHeader h = SampleHeader(3);
        // Score handicaps stay off unless a test asks, so a game's score is exactly what game()
        // computes.
        h.scoreHandicapOn = scoreHandicap ? '1' : '0';
        std::vector<Participant> roster;
        std::vector<PennantEntry> entries;
        for (int code : codes) {
            roster.push_back({code, 0});
            // Every entry is match 1 at level 4, the same level game() reports.
            entries.push_back(NewMatchEntry(1, code, 4));
        }
        EXPECT_TRUE(store.CreatePennant(h, roster));
        // StartMatch is given one zero per participant and the fixture's state, the same state
        // object every PennantMatch here is then built with.
        EXPECT_TRUE(store.StartMatch(entries, std::vector<int>(codes.size(), 0), state));
        return entries;
    }

    PlayedGame game(int code, int eachBall, int handicap = 0) {
        PlayedGame g;
        g.playerCode = code;
        g.level = 4;
        g.ballPoints = Balls(eachBall);
        // The total is eleven times the ball value plus any handicap: game(2, 20, 30) gives 20 ×
        // 11 + 30 = 250, the score the first test reads back from the file.
        g.score = eachBall * 11 + handicap;
        g.date = "20261214";
        return g;
    }

    // Joins each recorded message as title/text, so a whole sequence of prompts can be compared in
    // one expectation.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const core::Message& m : prompter.shown)
            out.push_back(m.title + "/" + m.text);
        return out;
    }
};

TEST_F(MatchFlowTest, AWholeMatchIsRankedAndWritten) {
    // Batting order is 花子, 太郎, 次郎 with score handicaps on, so startGame(30) seeds the first entry
    // with her 30 points.
    PennantMatch match(store, state, 1, startPennant({2, 1, 3}, true), players, prompter);
    match.open();
    ASSERT_EQ(match.currentBatter(), 0);
    EXPECT_TRUE(match.inputEnabled());
    EXPECT_EQ(match.playerLabel(), "花子");
    EXPECT_EQ(match.levelLabel(), "レベル４");
    EXPECT_EQ(match.startGame(30), 30);
    EXPECT_EQ(match.matchEntries()[0].score, 30);
    // A running 90 with nine balls to come already heads the live ranking before any game is
    // finished.
    match.ballCounted(90, 9);
    EXPECT_EQ(match.liveRanking().front().score, 90);
    ASSERT_TRUE(match.gameFinished(game(2, 20, 30)));
    EXPECT_EQ(match.startGame(0), 0);
    // The totals come out as 250, 550 (50 × 11) and 110 (10 × 11), so 太郎 is first, 花子 second and
    // 次郎 third.
    ASSERT_TRUE(match.gameFinished(game(1, 50)));
    match.startGame(0);
    ASSERT_TRUE(match.gameFinished(game(3, 10)));
    // Once the last batter finishes, nobody is up and both input and skip are off.
    EXPECT_FALSE(match.currentBatter());
    EXPECT_FALSE(match.inputEnabled());
    EXPECT_FALSE(match.skipEnabled());
    EXPECT_TRUE(match.ranked());
    // One turn message per batter in batting order, then the winner, then the end-of-match notice.
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "ペナントモード/花子さんの番です", "ペナントモード/太郎さんの番です",
                           "ペナントモード/次郎さんの番です", "ペナントモード/太郎さんの勝ちです",
                           "第1試合終了/メインウィンドウに戻ってください"}));

    // The ranks and win points are read back from the written file, not from the match; positions
    // follow the batting order, not the ranking.
    PennantLoad load = store.Read();
    const auto slot = [&](int i) { return load.pennant->image.entry(MatchSlot(1, 3, i)); };
    EXPECT_EQ(slot(0).score, 250);
    EXPECT_EQ(slot(0).rank, '2');
    // Three players earn 10, 5 and 1 win points for first, second and third.
    EXPECT_EQ(slot(0).winPoints, 5);
    EXPECT_EQ(slot(1).rank, '1');
    EXPECT_EQ(slot(1).winPoints, 10);
    EXPECT_EQ(slot(2).rank, '3');
    EXPECT_EQ(slot(2).winPoints, 1);
    EXPECT_EQ(slot(2).date, "20261214");
}

TEST_F(MatchFlowTest, TwoPlayersLoserGetsNothingOnePlayerAlwaysTen) {
    {
        // The inner scope ends this match before a second pennant is created over the same file.
        PennantMatch match(store, state, 1, startPennant({1, 2}), players, prompter);
        match.open();
        match.gameFinished(game(1, 10));
        match.gameFinished(game(2, 30));
        // With two players, 30 × 11 beats 10 × 11 and the loser gets 0 win points.
        EXPECT_EQ(match.matchEntries()[0].winPoints, 0);
        EXPECT_EQ(match.matchEntries()[1].winPoints, 10);
    }
    // startPennant creates a new one-player pennant over the same file; a lone player is first
    // with 10 points even on a score of zero.
    PennantMatch single(store, state, 1, startPennant({4}), players, prompter);
    single.open();
    single.gameFinished(game(4, 0));
    EXPECT_EQ(single.matchEntries()[0].rank, '1');
    EXPECT_EQ(single.matchEntries()[0].winPoints, 10);
}

TEST_F(MatchFlowTest, SkippedPlayerIsOfferedAgainWhenTheMatchResumes) {
    PennantMatch match(store, state, 1, startPennant({1, 2, 3}), players, prompter);
    match.open();
    match.gameFinished(game(1, 40));
    ASSERT_EQ(match.currentBatter(), 1);
    // Skipping leaves the entry unplayed with kUnusedScore and moves straight to the next batter.
    match.skip();
    EXPECT_EQ(match.currentBatter(), 2);
    EXPECT_EQ(match.matchEntries()[1].score, kUnusedScore);
    match.gameFinished(game(3, 20));
    // The skipped entry keeps the match from being ranked even though every other batter has
    // played.
    EXPECT_FALSE(match.ranked());
    // Two games played: the third row of the live ranking is empty, with no "あと 0 点".
    ASSERT_EQ(match.rankPanel().size(), 3u);
    EXPECT_FALSE(match.rankPanel()[2].labelsShown);
    EXPECT_FALSE(match.rankPanel()[2].grey);
    EXPECT_EQ(match.rankPanel()[2].name, "");
    EXPECT_EQ(texts().back(), "第1試合終了/メインウィンドウに戻ってください");
    EXPECT_EQ(texts()[texts().size() - 2], "ペナントモード/次郎さんの番です");  // no winner

    std::vector<PennantEntry> entries;
    // The match resumes from what the store wrote, not from the in-memory entries.
    ASSERT_TRUE(store.ReadMatch(1, entries));
    EXPECT_FALSE(entries[1].isPlayed());
    // Cleared so the expected texts below cover only the resumed match.
    prompter.shown.clear();
    PennantMatch resumed(store, state, 1, entries, players, prompter);
    resumed.open();
    // Resuming starts at the skipped 花子, with the two earlier games already counted.
    ASSERT_EQ(resumed.currentBatter(), 1);
    EXPECT_EQ(resumed.finishedCount(), 2);
    // The played entries take part in the live ranking with their results.
    EXPECT_EQ(resumed.liveRanking().size(), 3u);
    resumed.gameFinished(game(2, 60));
    // 60 × 11 = 660 beats 440 and 220, so 花子 is announced as the winner.
    EXPECT_TRUE(resumed.ranked());
    EXPECT_EQ(texts(), (std::vector<std::string>{"ペナントモード/花子さんの番です",
                                                 "ペナントモード/花子さんの勝ちです",
                                                 "第1試合終了/メインウィンドウに戻ってください"}));
}

TEST_F(MatchFlowTest, RepeatedGameAnnouncesTheSamePlayerAgain) {
    PennantMatch match(store, state, 1, startPennant({1, 2}), players, prompter);
    match.open();
    // A running 300 with no ball to come, then the game is repeated instead of finished.
    match.ballCounted(300, 0);
    match.gameRepeated();
    EXPECT_EQ(match.currentBatter(), 0);
    EXPECT_EQ(match.matchEntries()[0].score, 0);
    EXPECT_EQ(texts().back(), "ペナントモード/太郎さんの番です");
    // Nothing is written for the repeated game: the file still shows the first entry as unplayed.
    EXPECT_FALSE(store.Read().pennant->image.entry(MatchSlot(1, 2, 0)).isPlayed());
}

TEST_F(MatchFlowTest, EveryoneSkippedBeforeAnyGameLeavesNoRowToMeasureFrom) {
    PennantMatch match(store, state, 1, startPennant({1, 2}), players, prompter);
    match.open();
    match.skip();
    match.skip();
    EXPECT_FALSE(match.currentBatter());
    // With no game played the live ranking has no rows, so no panel row can show a difference.
    EXPECT_TRUE(match.liveRanking().empty());
    for (const RankPanelRow& row : match.rankPanel())
        EXPECT_FALSE(row.labelsShown);
    EXPECT_EQ(texts().back(), "第1試合終了/メインウィンドウに戻ってください");
}

// BeatsInLiveRanking(b, a) is strict: it is true only when b must be placed ahead of a.
TEST(LiveRankingTest, TiesGoToHomeRunsThenHitsThenMoreMissesThenBattingOrder) {
    PennantEntry a = PlayedEntry(1, {1, 4, 300, 0, 2, 1, 1, 0, 6}, 2);
    PennantEntry b = a;
    EXPECT_FALSE(BeatsInLiveRanking(b, a));  // complete tie: the earlier batter stays in front
    // These fields hold digit characters and only decide the order once the scores are equal.
    b.homeRuns = '3';
    EXPECT_TRUE(BeatsInLiveRanking(b, a));
    b = a;
    b.hits = '2';
    EXPECT_TRUE(BeatsInLiveRanking(b, a));
    b = a;
    b.misses = '7';
    EXPECT_TRUE(BeatsInLiveRanking(b, a));
    // Fewer misses than a loses the tie that more misses would win.
    b.misses = '5';
    EXPECT_FALSE(BeatsInLiveRanking(b, a));
    PennantEntry unused;
    unused.score = kUnusedScore;
    // An unused entry ranks below any played score, even a negative one.
    b.score = -50;
    EXPECT_TRUE(BeatsInLiveRanking(b, unused));
}

TEST_F(MatchFlowTest, RankPanelShowsWhatTheCurrentPlayerCanStillReach) {
    // Four played entries at 701, 700, 400 and 399, and 四郎 (code 5) still to bat.
    std::vector<PennantEntry> entries = {PlayedEntry(1, {1, 4, 701, 0}, 5), PlayedEntry(1, {2, 4, 700, 0}, 5),
                                         PlayedEntry(1, {3, 4, 400, 0}, 5), PlayedEntry(1, {4, 4, 399, 0}, 5),
                                         NewMatchEntry(1, 5, 4)};
    PennantHeader h = SampleHeader(3);
    ASSERT_TRUE(store.CreatePennant(h, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    ASSERT_TRUE(store.StartMatch(entries, {0, 0, 0, 0, 0}, state));
    PennantMatch match(store, state, 1, entries, players, prompter);
    match.open();
    ASSERT_EQ(match.currentBatter(), 4);
    // 500 with one ball to come places 四郎 third, between 700 and 400.
    match.ballCounted(500, 1);
    const auto& panel = match.rankPanel();
    ASSERT_EQ(panel.size(), 5u);
    EXPECT_EQ(panel[2].name, "四郎");
    EXPECT_TRUE(panel[2].current);
    EXPECT_FALSE(panel[2].labelsShown);
    EXPECT_FALSE(panel[0].labelsShown);  // 201 ahead
    // With one ball left, a row is in reach from 200 ahead down to 100 behind, both bounds
    // included.
    EXPECT_TRUE(panel[1].labelsShown);   // 200 ahead
    EXPECT_EQ(panel[1].difference, 200);
    EXPECT_TRUE(panel[3].labelsShown);  // 100 behind
    EXPECT_EQ(panel[3].difference, -100);
    EXPECT_FALSE(panel[4].labelsShown);  // 101 behind
    // No ball to come: only a row with exactly the current score keeps its labels. 花子's 700
    // has more misses than the running entry, so she stays in front of 四郎.
    match.ballCounted(700, 0);
    EXPECT_EQ(match.rankPanel()[2].name, "四郎");
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(match.rankPanel()[static_cast<std::size_t>(r)].labelsShown, r == 1) << r;
    EXPECT_EQ(match.rankPanel()[1].difference, 0);
}

}  // namespace
}  // namespace zephron::pennant
