// The lottery's rules with scripted random numbers.
#include <gtest/gtest.h>

#include "core/sjis.h"
#include "pennant/model/lottery.h"
#include "pennant_fixture.h"
#include "support/scripted_random.h"

namespace zephron::pennant {
namespace {

using zephron::testing::ScriptedRandom;

// The first argument is the range and the second the count. Each r picks index floor(r × size) of
// what is left, so 0.99 takes 2 of {0,1,2}, 0.0 takes 0 of {0,1}, and 0.5 takes 1, the only one
// left.
TEST(RandomShoriTest, PermutationTakesFromTheRemainingPoolAndDrawsRepeat) {
    ScriptedRandom random;
    for (double r : {0.99, 0.0, 0.5})
        random.push(r);
    EXPECT_EQ(RandomShori(random, 3, 3, ShoriMode::Permutation), (std::vector<int>{2, 0, 1}));
    for (double r : {0.99, 0.99, 0.0})
        random.push(r);
    // Draws put every value back, so 0.99 over a range of 4 gives 3 twice and 0.0 gives 0.
    EXPECT_EQ(RandomShori(random, 4, 3, ShoriMode::Draws), (std::vector<int>{3, 3, 0}));
    // A permutation of 2 from a range of 3, a range of 0 and a count of 0 all give no value.
    EXPECT_FALSE(RandomShori(random, 3, 2, ShoriMode::Permutation));
    EXPECT_FALSE(RandomShori(random, 0, 1, ShoriMode::Draws));
    EXPECT_FALSE(RandomShori(random, 1, 0, ShoriMode::Draws));
    EXPECT_EQ(random.remaining(), 0u);
}

// The first argument is the participant count and the second the number of complete matches. The
// floating-point result is cut down to an integer, not rounded.
TEST(CorrectionTest, ExpectedWinPointsInTheWrittenArithmetic) {
    EXPECT_EQ(ExpectedWinPoints(4, 6), 30);
    EXPECT_EQ(ExpectedWinPoints(2, 3), 15);
    EXPECT_EQ(ExpectedWinPoints(3, 3), 16);
    // 26 / 6 × 27 in floating point is 116.99…: 116, where exact arithmetic gives 117.
    EXPECT_EQ(ExpectedWinPoints(6, 27), 116);
    // Participant counts of 11 and 0 give no value.
    EXPECT_FALSE(ExpectedWinPoints(11, 1));
    EXPECT_FALSE(ExpectedWinPoints(0, 1));
}

TEST(CorrectionTest, PercentagesRoundDownAndStayWithinTheWidth) {
    // 4 participants, 6 complete matches: E = 30. 35 gives 5 / 30 × 100 × 1.5 = 24.999… in
    // floating point, so 24 where exact arithmetic would give 25.
    EXPECT_EQ(CorrectionPercents({45, 10, 30, 35}, 6, '1'), (std::vector<int>{75, -85, 0, 24}));
    // 3 complete matches, width ±95: E = 15; 14 win points give −13.3, rounded down to −14.
    EXPECT_EQ(CorrectionPercents({14, 15, 16, 100}, 3, '0'), (std::vector<int>{-14, 0, 13, 95}));
    // With '2', E is 10, since 10 win points give 0. 11 is 10 % above it and comes out as 12,
    // while 0 and 40 are held at −75 and +75.
    EXPECT_EQ(CorrectionPercents({0, 40, 10, 11}, 2, '2'), (std::vector<int>{-75, 75, 0, 12}));
    // A blank width character gives no correction for anyone.
    EXPECT_EQ(CorrectionPercents({0, 40, 20, 20}, 2, ' '), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(CorrectionPercents({0, 40, 20, 20}, 0, '0'), (std::vector<int>{0, 0, 0, 0}));  // E = 0
    // The sign is always written, even for zero.
    EXPECT_EQ(PercentText(0), "+0%");
    EXPECT_EQ(PercentText(75), "+75%");
    EXPECT_EQ(PercentText(-14), "-14%");
}

// Each draw r becomes floor(r × 100) + 1 and counts a step while it is at most the size of the
// percentage. The first draw above it ends the count, and the result takes the percentage's sign.
TEST(CorrectionTest, StepsComeWithTheirProbabilityAndNoneIsStoredSigned) {
    ScriptedRandom random;
    random.push(0.5);   // 51 ≤ 75: a step
    random.push(0.74);  // 75 ≤ 75: a step
    random.push(0.75);  // 76 > 75: stop
    EXPECT_EQ(CorrectionSteps(random, 75), 2);
    random.push(0.05);
    random.push(0.2);
    EXPECT_EQ(CorrectionSteps(random, -14), -1);
    random.push(0.3);
    // When the first draw already stops the count, the result is kNoSteps with the percentage's
    // sign rather than 0.
    EXPECT_EQ(CorrectionSteps(random, -14), -kNoSteps);
    random.push(0.0);  // a percentage of 0 never steps
    EXPECT_EQ(CorrectionSteps(random, 0), kNoSteps);
    // The queue ends empty, so the zero percentage also used up its one draw.
    EXPECT_EQ(random.remaining(), 0u);
}

// CorrectedPosition takes the drawn position, the steps and the number of levels in use. It holds
// the moved position inside the list and reports through applied how far it actually moved.
TEST(CorrectionTest, StepsMoveTheDrawnLevelWithinTheList) {
    int applied = 0;
    // Levels 3, 5, 7 in use: +2 from level 3 gives 7; from 5 it is limited to 7.
    EXPECT_EQ(CorrectedPosition(0, 2, 3, applied), 2);
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(CorrectedPosition(1, 2, 3, applied), 2);
    EXPECT_EQ(applied, 1);
    // −5 from position 1 stops at 0, so only −1 is applied.
    EXPECT_EQ(CorrectedPosition(1, -5, 3, applied), 0);
    EXPECT_EQ(applied, -1);
    // kNoSteps of either sign leaves the position where it was and applies 0.
    EXPECT_EQ(CorrectedPosition(1, kNoSteps, 3, applied), 1);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(CorrectedPosition(1, -kNoSteps, 3, applied), 1);
}

// With 10 matches and level handicap on, corrections start at match 6, the one played once five
// have started.
TEST(CorrectionTest, ActiveFromTheFirstMatchAfterHalfWay) {
    PennantHeader h = testing::SampleHeader(10);
    h.levelHandicapOn = '1';
    for (int started = 0; started < 10; ++started) {
        h.matchesStarted = static_cast<std::int16_t>(started);
        EXPECT_EQ(CorrectionsActive(DeriveState(h)), started + 1 >= 6) << "match " << started + 1;
    }
    // Either levelSplit '0' or levelMode '1' turns corrections off.
    h.levelSplit = '0';
    EXPECT_FALSE(CorrectionsActive(DeriveState(h)));
    h.levelSplit = '1';
    h.levelMode = '1';
    EXPECT_FALSE(CorrectionsActive(DeriveState(h)));
}

// Three participants with codes 7, 3 and 9. The third field holds the win points the corrections
// are computed from.
class LotteryTest : public ::testing::Test {
  protected:
    ScriptedRandom random;
    std::vector<LotteryParticipant> people{
        {7, "太郎", 20, 2, 1}, {3, "花子", 10, 0, 0}, {9, "次郎", 18, 1, 2}};

    // Builds a six-match state with levels 3, 5 and 7 in use and three participants. The arguments
    // set level mode, level split, level handicap and the matches started.
    static PennantState stateWith(char levelMode, char levelSplit, bool corrections, int started) {
        PennantHeader h = testing::SampleHeader(6);
        for (int level = 1; level <= 10; ++level)
            h.levelFlags[static_cast<std::size_t>(level)] =
                (level == 3 || level == 5 || level == 7) ? '1' : '0';
        h.participantCount = '3';
        h.levelMode = levelMode;
        h.levelSplit = levelSplit;
        h.levelHandicapOn = corrections ? '1' : '0';
        h.matchesStarted = static_cast<std::int16_t>(started);
        return DeriveState(h);
    }
};

TEST_F(LotteryTest, PerPlayerDrawWithCorrectionAndRedraw) {
    // Match 4 of 6 (3 started, 3 complete): E = 16; 太郎 +37 %, 花子 −57 % (−56.25), 次郎 +18 %.
    LevelLottery lottery(stateWith('0', '1', true, 3), people, 3, random);
    // Random numbers are queued in the order the lottery consumes them: batting order, then each
    // row's step draws, then one level draw per row.
    for (double r : {0.0, 0.0, 0.0})  // batting order: 太郎, 花子, 次郎
        random.push(r);
    for (double r : {0.0, 0.9})  // 太郎: one step up
        random.push(r);
    for (double r : {0.9})  // 花子: none (−999)
        random.push(r);
    for (double r : {0.9})  // 次郎: none (999)
        random.push(r);
    for (double r : {0.0, 0.5, 0.9})  // levels drawn: 3, 5, 7
        random.push(r);
    lottery.setUp();
    ASSERT_TRUE(lottery.correctionsActive());
    // Percentages are rounded down, so 37.5 becomes 37 and −56.25 becomes −57.
    EXPECT_EQ(lottery.corrections()[0].percent, 37);
    EXPECT_EQ(lottery.corrections()[1].percent, -57);
    EXPECT_EQ(lottery.corrections()[1].steps, -kNoSteps);
    EXPECT_EQ(lottery.corrections()[2].percent, 18);
    EXPECT_EQ(lottery.corrections()[2].steps, kNoSteps);
    // Settling applies the steps to the drawn positions. 太郎 drew 3, position 0, and one step moves
    // him to 5. The others drew no steps and keep 5 and 7.
    for (int row = 0; row < 3; ++row)
        lottery.settleRow(row);
    EXPECT_EQ(lottery.levelOf(0), 5);  // 3 and one step up
    EXPECT_EQ(lottery.rows()[0].appliedSteps, 1);
    EXPECT_EQ(lottery.levelOf(1), 5);
    EXPECT_EQ(lottery.levelOf(2), 7);
    EXPECT_EQ(lottery.rows()[2].appliedSteps, 0);
    EXPECT_EQ(random.remaining(), 0u);
    // The level box feints toward the end of the list only where a correction drew no steps.
    EXPECT_FALSE(lottery.feintPlays(0));
    EXPECT_TRUE(lottery.feintPlays(1));
    EXPECT_TRUE(lottery.feintPlays(2));

    // The question names the current level in full-width digits and the redraws left.
    EXPECT_EQ(lottery.redrawQuestion(0), "太郎さんはレベル５です。\n再抽選しますか？（残り2回）");
    EXPECT_FALSE(lottery.mayRedraw(1));
    EXPECT_EQ(lottery.noRedrawMessage(1), "花子さんはレベル５になりました。");
    // A redraw draws every row again, takes this row's, and draws the steps again.
    for (double r : {0.9, 0.0, 0.0, 0.9, 0.9, 0.9})
        random.push(r);
    // Of the three fresh level draws, row 0 takes 7. Each of the three 0.9 step draws gives no
    // step.
    lottery.redraw(0);
    EXPECT_EQ(lottery.levelOf(0), 7);
    EXPECT_EQ(lottery.redrawsShown(0), 1);
    EXPECT_EQ(random.remaining(), 0u);

    // Entries carry match number 4, the one after the three started, follow the batting order, and
    // hold the level as a character.
    const auto entries = lottery.matchEntries("20261213");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].matchNumber, 4);
    EXPECT_EQ(entries[0].playerCode, 7);
    EXPECT_EQ(entries[0].level, '7');
    EXPECT_EQ(entries[1].playerCode, 3);
    EXPECT_EQ(entries[2].date, "20261213");
    EXPECT_EQ(lottery.redrawsByRosterPosition(), (std::vector<int>{0, 1, 1}));
}

// The reel decides the level, so the lottery hands each row its setup and takes back the drawn
// position and the steps applied.
TEST_F(LotteryTest, TheGraphicalDisplayLeavesTheLevelsToTheReel) {
    PennantState state = stateWith('0', '1', true, 3);
    state.header.lotteryDisplay = '1';
    LevelLottery lottery(state, people, 3, random);
    for (double r : {0.0, 0.0, 0.0})  // batting order
        random.push(r);
    for (double r : {0.0, 0.9, 0.9, 0.9})  // steps: 太郎 +1, 花子 none, 次郎 none
        random.push(r);
    lottery.setUp();  // no level draws: the reel draws them
    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_TRUE(lottery.graphical());
    // What the reel gets: the levels in use, the percentage and the steps, none counting as 0.
    const ReelSetup first = lottery.reelSetup(0);
    EXPECT_EQ(first.levels, (std::vector<int>{3, 5, 7}));
    EXPECT_TRUE(first.correctionsActive);
    EXPECT_EQ(first.percent, 37);
    EXPECT_EQ(first.steps, 1);
    EXPECT_EQ(lottery.reelSetup(1).percent, -57);
    EXPECT_EQ(lottery.reelSetup(1).steps, 0);
    lottery.settleRow(0);
    // takeReelResult takes the row, the drawn position among the levels in use and the steps
    // applied, so position 2 is level 7.
    lottery.takeReelResult(0, 2, 1);
    EXPECT_EQ(lottery.levelOf(0), 7);
    EXPECT_EQ(lottery.rows()[0].appliedSteps, 1);
    EXPECT_EQ(random.remaining(), 0u);
    // A redraw only computes the steps afresh; the next reel draws the level.
    for (double r : {0.0, 0.0, 0.9, 0.9, 0.9})
        random.push(r);
    // 太郎's 37 % gives two steps from 0.0 and 0.0 before 0.9 stops the count. The other two rows
    // draw 0.9 each and get none.
    lottery.redraw(0);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(lottery.reelSetup(0).steps, 2);
    EXPECT_EQ(lottery.redrawsShown(0), 1);
    // Position 0 with no steps gives level 3.
    lottery.takeReelResult(0, 0, 0);
    EXPECT_EQ(lottery.levelOf(0), 3);

    // Everyone the same: one reel for all rows, no correction.
    PennantState same = stateWith('0', '0', true, 3);
    same.header.lotteryDisplay = '1';
    LevelLottery once(same, people, 3, random);
    for (double r : {0.0, 0.0, 0.0})
        random.push(r);
    once.setUp();
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_FALSE(once.reelSetup(0).correctionsActive);
    // One result, position 1 with no steps, sets level 5 on every row.
    once.takeReelResult(0, 1, 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(once.levelOf(row), 5);
}

// With manual order and manual levels nothing is drawn, and chooseLevel and swapRows arrange the
// rows.
TEST_F(LotteryTest, ManualOrderAndLevelsKeepTheStoredRedraws) {
    PennantState state = stateWith('1', '1', true, 0);
    state.header.orderMode = '1';
    LevelLottery lottery(state, people, 0, random);
    lottery.setUp();  // nothing drawn
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_FALSE(lottery.redrawsShown(0));  // "---"
    // Position 2 of the levels in use is 7. Swapping rows 0 and 1 puts 花子, code 3, first in the
    // entries.
    lottery.chooseLevel(2, 2);
    lottery.swapRows(0, 1);
    const auto entries = lottery.matchEntries("20261213");
    EXPECT_EQ(entries[0].playerCode, 3);
    EXPECT_EQ(entries[1].playerCode, 7);
    EXPECT_EQ(entries[2].level, '7');
    EXPECT_EQ(entries[0].level, '3');
    // The rows show "---": the roster keeps what it had rather than losing it.
    EXPECT_EQ(lottery.redrawsByRosterPosition(), (std::vector<int>{0, 2, 1}));
}

TEST_F(LotteryTest, EveryoneTheSameLevelDrawsOnceWithoutCorrection) {
    LevelLottery lottery(stateWith('0', '0', true, 5), people, 5, random);
    // After three batting-order draws, one level draw of 0.7 gives position floor(0.7 × 3) = 2,
    // level 7, for every row, even though level handicap is on.
    for (double r : {0.0, 0.0, 0.0, 0.7})
        random.push(r);
    lottery.setUp();
    EXPECT_FALSE(lottery.correctionsActive());
    for (int row = 0; row < 3; ++row) {
        lottery.settleRow(row);
        EXPECT_EQ(lottery.levelOf(row), 7);
        EXPECT_FALSE(lottery.mayRedraw(row));
        EXPECT_FALSE(lottery.feintPlays(row));
    }
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(LotteryTest, FreeHandicapCommentsAndTheMemo) {
    PennantState state = stateWith('1', '0', false, 1);
    state.header.freeHandicapOn = '1';
    state.header.orderMode = '1';
    LevelLottery lottery(state, people, 1, random, {"ハンデ一", "ハンデ二"});
    lottery.setUp();
    for (double r : {0.9, 0.1, 0.6})
        random.push(r);
    for (int row = 0; row < 3; ++row)
        lottery.settleRow(row);
    EXPECT_EQ(lottery.memoText(), "第2試合分\n太郎:ハンデ二\n花子:ハンデ一\n次郎:ハンデ二\n\n");
}

// Lines are trimmed, blank ones skipped and each cut to 30 characters, and only the first 30 lines
// of the file are read. A missing file gives no comments.
TEST(LoadCommentsTest, SkipsBlankLinesCutsAtThirtyCharactersAndReadsThirtyLines) {
    testing::TempFolder folder;
    const std::string path = folder.file("komento.txt");
    // The b line is 29 letters, four spaces and c. The 30-character cut ends on a space, which
    // trimming then removes, so c never appears.
    std::string text =
        "  最初  \r\n\r\n   \r\n" + std::string(35, 'a') + "\r\n" + std::string(29, 'b') + "    c\r\n";
    for (int line = 0; line < 30; ++line)
        text += "行" + std::to_string(line) + "\r\n";
    // The file is written in Shift JIS, the encoding LoadComments reads.
    const std::string sjis = core::sjis::fromUtf8(text);
    ASSERT_TRUE(core::writeFileAtomically(path, core::Bytes(sjis.begin(), sjis.end())));
    const auto comments = LoadComments(path);
    ASSERT_EQ(comments.size(), 28u);  // the first 30 lines, two of them blank
    EXPECT_EQ(comments[0], "最初");
    EXPECT_EQ(comments[1], std::string(30, 'a'));
    EXPECT_EQ(comments[2], std::string(29, 'b'));
    EXPECT_EQ(comments[3], "行0");
    EXPECT_TRUE(LoadComments(folder.file("missing.txt")).empty());
}

}  // namespace
}  // namespace zephron::pennant
