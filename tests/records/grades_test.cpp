/*
 * Tests the grading model: half-up rounding, scaled decimal text, per-level grades whose comments
 * list what the next grade still lacks, the overall grade from summed grade points, the reward
 * phrases, and the grade table built from ten personal level records. Level figures go in as
 * scaled integers (×100 or ×10) through Figures. Table tests build records with Totals, so each
 * cell can be traced by hand from the raw totals.
 */
#include <gtest/gtest.h>

#include <set>

#include "records/model/grades.h"
#include "records/model/grades_table.h"

using namespace zephron::records;

namespace zephron {
namespace {

// Legend that every non-S overall comment ends with, after a blank line, as the overall tests
// expect.
constexpr const char* kPointsLegend = "［評価ポイント］Ｓ：５点，Ａ：４点，Ｂ：３点，Ｃ：２点，Ｄ：１点";

// Arguments keep the order of LevelFigures' aggregate. homersX100 374 means 3.74 home runs a game,
// and chanceX10 1155 means 115.5.
LevelFigures Figures(int average, int batting, int homersX100, int missesX100, int chanceX10, double games,
                     int playRateX10) {
    return {average, batting, homersX100, missesX100, chanceX10, games, playRateX10};
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). A three-byte bracket
// therefore counts as 1.
std::size_t CodePoints(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

TEST(GradeNumbers, RoundHalfUpAndDecimalText) {
    const struct {
        double x;
        int rounded;
    } rounding[] = {{2.5, 3}, {2.49, 2}, {-2.5, -2}, {-2.51, -3}, {0, 0}, {1e9, 32767}, {-1e9, -32768}};
    for (const auto& c : rounding)
        EXPECT_EQ(RoundHalfUp(c.x), c.rounded) << c.x;

    const struct {
        long long scaled;
        int scale;
        const char* text;
    } decimals[] = {{1253, 100, "12.53"}, {953, 10, "95.3"}, {1000, 10, "100"}, {324, 100, "3.24"},
                    {5, 10, "0.5"},       {30, 100, "0.3"},  {5, 100, "0.05"},  {-5, 10, "-0.5"},
                    {-250, 100, "-2.5"},  {0, 10, "0"},      {12, 1, "12"}};
    for (const auto& c : decimals)
        EXPECT_EQ(DecimalText(c.scaled, c.scale), c.text) << c.scaled << "/" << c.scale;
}

TEST(LevelGrade, AnAverageBelowALimitNamesTheScoreShortfall) {
    const struct {
        int level, average;
        Grade grade;
        const char* heading;
        const char* shortfall;
    } cases[] = {
        {1, 899, Grade::C, "ランクＢになるためには", "1"},  // the documented case
        {1, 649, Grade::E, "ランクＤになるためには", "1"},
        {1, 650, Grade::D, "ランクＣになるためには", "150"},
        {1, 799, Grade::D, "ランクＣになるためには", "1"},
        {1, 800, Grade::C, "ランクＢになるためには", "100"},
        {10, -40, Grade::E, "ランクＤになるためには", "140"},
        {8, 479, Grade::C, "ランクＢになるためには", "1"},
    };
    for (const auto& c : cases) {
        const Evaluation e = EvaluateLevel(c.level, Figures(c.average, 0, 0, 0, 0, 0, 0));
        EXPECT_EQ(e.grade, c.grade) << c.level << " " << c.average;
        EXPECT_EQ(e.comment,
                  std::string(c.heading) + "\r\n平均得点を" + c.shortfall + "上げる必要があります\r\n");
    }
}

TEST(LevelGrade, GradeBListsEveryMissingRequirementForA) {
    // Level 1 with average 950 already meets A's average, so it is not listed. The rest is traced:
    // 3.74 home runs lacks 0.26 of 4.00, 0.75 misses exceeds 0.50 by 0.25, batting 880 lacks 20 of
    // 900, and 5 games lack 5 of 10.
    const Evaluation e = EvaluateLevel(1, Figures(950, 880, 374, 75, 0, 5, 0));
    EXPECT_EQ(e.grade, Grade::B);
    EXPECT_EQ(e.comment,
              "ランクＡになるためには\r\n平均本塁打を0.26上げる必要があります\r\n"
              "平均空振りを0.25下げる必要があります\r\n打率を20上げる必要があります\r\n"
              "プレイ回数を5上げる必要があります\r\n");
}

TEST(LevelGrade, GradeAListsEveryMissingRequirementForS) {
    // Level 3's S limits, traced: 2.6 home runs lacks 0.4 of 3.0, 1.4 misses exceeds 1.3 by 0.1,
    // chance 115.5 lacks 4.5 of 120, 40 games lack 60 of 100, and a play rate of 70.0 lacks 5 of
    // 75.
    const Evaluation e = EvaluateLevel(3, Figures(800, 760, 260, 140, 1155, 40, 700));
    EXPECT_EQ(e.grade, Grade::A);
    EXPECT_EQ(e.comment,
              "ランクＳになるためには\r\n平均本塁打を0.4上げる必要があります\r\n"
              "平均空振りを0.1下げる必要があります\r\n平均チャンス得点を4.5上げる必要があります\r\n"
              "プレイ回数を60上げる必要があります\r\nプレイ率を5上げる必要があります\r\n");
}

TEST(LevelGrade, LevelNineAtItsALimits) {
    // At level 9, A needs at least 10 games and S needs 100, so 99 games stays A and lacks 1.
    const Evaluation ten = EvaluateLevel(9, Figures(330, 450, 80, 500, 0, 10, 1000));
    EXPECT_EQ(ten.grade, Grade::A);
    const Evaluation ninetyNine = EvaluateLevel(9, Figures(330, 450, 80, 500, 0, 99, 1000));
    EXPECT_EQ(ninetyNine.grade, Grade::A);
    EXPECT_PRED_FORMAT2(::testing::IsSubstring, "\r\nプレイ回数を1上げる必要があります\r\n",
                        ninetyNine.comment);
    // One game fewer drops it to B.
    EXPECT_EQ(EvaluateLevel(9, Figures(330, 450, 80, 500, 0, 9, 1000)).grade, Grade::B);
}

TEST(LevelGrade, LevelTenTakesNegativeChancePointsDownToMinusTwenty) {
    // chanceX10 -200 is -20.0, exactly level 10's S limit. -201 is 0.1 short.
    const Evaluation s = EvaluateLevel(10, Figures(200, 350, 100, 550, -200, 100, 750));
    EXPECT_EQ(s.grade, Grade::S);
    EXPECT_EQ(s.comment, "パスワードは\r\n" + LevelPhrase(10) + "\r\nです。");
    const Evaluation a = EvaluateLevel(10, Figures(200, 350, 100, 550, -201, 100, 750));
    EXPECT_EQ(a.grade, Grade::A);
    EXPECT_EQ(a.comment, "ランクＳになるためには\r\n平均チャンス得点を0.1上げる必要があります\r\n");
}

TEST(OverallGrade, BandsAndPointsStillNeeded) {
    const struct {
        int sum;
        Grade grade;
        const char* heading;
        int needed;
    } cases[] = {
        {0, Grade::E, "ランクＤになるためには", 10},  {9, Grade::E, "ランクＤになるためには", 1},
        {10, Grade::D, "ランクＣになるためには", 10}, {19, Grade::D, "ランクＣになるためには", 1},
        {20, Grade::C, "ランクＢになるためには", 11}, {30, Grade::C, "ランクＢになるためには", 1},
        {31, Grade::B, "ランクＡになるためには", 11}, {41, Grade::B, "ランクＡになるためには", 1},
        {42, Grade::A, "ランクＳになるためには", 5},  {46, Grade::A, "ランクＳになるためには", 1},
    };
    for (const auto& c : cases) {
        const Evaluation e = EvaluateOverall(c.sum);
        EXPECT_EQ(e.grade, c.grade) << c.sum;
        EXPECT_EQ(e.comment, std::string(c.heading) + "\r\n評価ポイントを" + std::to_string(c.needed) +
                                 "上げる必要があります\r\n\r\n" + kPointsLegend)
            << c.sum;
    }
    // S comments carry the reward phrase instead of a shortfall and add no legend.
    for (int sum : {47, 49}) {
        EXPECT_EQ(EvaluateOverall(sum).grade, Grade::S);
        EXPECT_EQ(EvaluateOverall(sum).comment, "パスワードは\r\n" + OverallSPhrase() + "\r\nです。");
    }
    // 50 points (every level at S, five points each) is the only SS sum. Its comment adds a
    // congratulation before the phrase.
    const Evaluation ss = EvaluateOverall(50);
    EXPECT_EQ(GradeText(ss.grade), "ＳＳ");
    EXPECT_EQ(ss.comment, "オールＳランク達成おめでとうございます\r\nパスワードは\r\n" + OverallSSPhrase() +
                              "\r\nです。");
}

TEST(GradePhrases, TwelveDistinctBracketedPhrasesOfNineToEighteenCharacters) {
    // The set drops duplicates, so a size of 12 proves the two overall phrases and the ten level
    // phrases all differ.
    std::set<std::string> phrases = {OverallSPhrase(), OverallSSPhrase()};
    for (int level = 1; level <= 10; ++level)
        phrases.insert(LevelPhrase(level));
    EXPECT_EQ(phrases.size(), 12u);
    for (const std::string& p : phrases) {
        EXPECT_GE(CodePoints(p), 9u) << p;
        EXPECT_LE(CodePoints(p), 18u) << p;
        // rfind at position 0 checks a prefix only.
        EXPECT_EQ(p.rfind("「", 0), 0u) << p;
        EXPECT_EQ(p.substr(p.size() - std::string("」").size()), "」") << p;
    }
}

// Starts every level from its initial record, so tests change only the levels they name.
PersonalLevels FreshLevels() {
    PersonalLevels levels;
    for (int level = 1; level <= 10; ++level)
        levels[level] = PersonalLevelRecord::Initial(level);
    return levels;
}

// started, completed, best, worst, total, chance, home runs, strong, hits, weak, misses
PersonalLevelRecord Totals(int level, double started, double completed, int best, int worst, double total,
                           double chance, double homeRuns, double strong, double hits, double weak,
                           double misses) {
    // Starts from Initial so the level code stays right. Every counter is then overwritten.
    PersonalLevelRecord t = PersonalLevelRecord::Initial(level);
    t.gamesStarted = started;
    t.gamesCompleted = completed;
    t.bestScore = static_cast<std::int16_t>(best);
    t.worstScore = static_cast<std::int16_t>(worst);
    t.totalScore = total;
    t.chancePoints = chance;
    t.homeRuns = homeRuns;
    t.strongHits = strong;
    t.hits = hits;
    t.weakHits = weak;
    t.misses = misses;
    return t;
}

TEST(GradeTableRows, ALevelRowShowsEveryColumnRounded) {
    PersonalLevels levels = FreshLevels();
    // Level 2: 31234/50 = 624.68 shows as 625. Home runs 162/50 = 3.24, weak hits 13/50 = 0.26,
    // chance 25/50 = 0.5.
    levels[2] = Totals(2, 50, 50, 900, 300, 31234, 25, 162, 100, 125, 13, 100);
    // Level 4: 41 of 43 started games completed. Misses 246/41 = 6 a game.
    levels[4] = Totals(4, 43, 41, 600, 100, 41 * 520, -10, 41, 41, 41, 41, 41 * 6);
    const GradeTable table = BuildGradeTable(levels);
    const GradeRow& two = table.rows[2];
    EXPECT_EQ(two.started, "50");
    EXPECT_EQ(two.completed, "50");
    EXPECT_EQ(two.playRate, "100");
    EXPECT_EQ(two.best, "900");
    EXPECT_EQ(two.worst, "300");
    // Batting counts home runs, strong hits and hits: 387 of 50 × 10 balls = 0.774, shown in
    // thousandths.
    EXPECT_EQ(two.batting, "774");  // (162 + 100 + 125) per 500 balls
    EXPECT_EQ(two.average, "625");  // 624.68
    EXPECT_EQ(two.chance, "0.5");
    EXPECT_EQ(two.homeRuns, "3.24");
    EXPECT_EQ(two.strongHits, "2");
    EXPECT_EQ(two.hits, "2.5");
    EXPECT_EQ(two.weakHits, "0.26");
    EXPECT_EQ(two.misses, "2");
    EXPECT_EQ(two.grade, "Ｄ");  // 625 lies between level 2's E and D limits
    const GradeRow& four = table.rows[4];
    EXPECT_EQ(four.playRate, "95.3");  // 41 of 43
    EXPECT_EQ(four.chance, "-0.2");    // -10 / 41 × 10 = -2.44
    EXPECT_EQ(four.misses, "6");
}

TEST(GradeTableRows, LimitsMeetTheValuesAsShown) {
    PersonalLevels levels = FreshLevels();
    // Every level 1 figure sits on an S limit: average 950, chance 160, home runs 4.5, misses 0.3.
    levels[1] = Totals(1, 100, 100, 1000, 900, 95000, 16000, 450, 450, 0, 70, 30);  // 0.3 misses a game
    EXPECT_EQ(BuildGradeTable(levels).grades[1], Grade::S);
    // One more miss and one fewer weak hit keep the ball total at 1000 but give 0.31 misses. That
    // misses the limit by 0.01 as shown.
    levels[1].misses = 31;
    levels[1].weakHits = 69;
    const GradeTable table = BuildGradeTable(levels);
    EXPECT_EQ(table.grades[1], Grade::A);
    EXPECT_EQ(table.comments[1], "ランクＳになるためには\r\n平均空振りを0.01下げる必要があります\r\n");
}

TEST(GradeTableRows, LevelsWithoutCompletedGamesShowPlaceholdersAndNoComment) {
    PersonalLevels levels = FreshLevels();
    // Started but never completed: counts and rate are shown, every per-game cell is a
    // placeholder.
    levels[3].gamesStarted = 2;
    const GradeTable table = BuildGradeTable(levels);
    const GradeRow& started = table.rows[3];
    EXPECT_EQ(started.started, "2");
    // A started level shows rate 0, while level 5, never started, shows dashes instead.
    EXPECT_EQ(started.playRate, "0");
    EXPECT_EQ(started.completed, "------");
    for (const std::string* cell : {&started.best, &started.worst, &started.batting, &started.average})
        EXPECT_EQ(*cell, "----");
    for (const std::string* cell : {&started.chance, &started.homeRuns, &started.strongHits, &started.hits,
                                    &started.weakHits, &started.misses})
        EXPECT_EQ(*cell, "-----");
    EXPECT_EQ(started.grade, "－");
    EXPECT_EQ(table.rows[5].started, "------");
    EXPECT_EQ(table.rows[5].playRate, "-----");
    // Row 0 adds nothing from a level without completed games.
    EXPECT_EQ(table.rows[0].started, "------");
    EXPECT_EQ(table.rows[0].grade, "－");
    for (const std::string& comment : table.comments)
        EXPECT_EQ(comment, "");
    // The chart holds no average score for a level without completed games.
    EXPECT_FALSE(table.chart[3].averageScore);
}

TEST(GradeTableRows, RowZeroSumsTheLevelsWithCompletedGames) {
    PersonalLevels levels = FreshLevels();
    // Level 1: 3 of 4 games completed with total 1500. Level 2: 2 of 2 with total 1200. Level 3
    // has starts only and adds nothing to row 0.
    levels[1] = Totals(1, 4, 3, 700, 200, 1500, 90, 3, 3, 3, 3, 18);
    levels[2] = Totals(2, 2, 2, 800, 400, 1200, 100, 2, 2, 2, 2, 12);
    levels[3].gamesStarted = 5;
    const GradeTable table = BuildGradeTable(levels);
    const GradeRow& all = table.rows[0];
    // Started 4+2 = 6, completed 3+2 = 5, rate 5/6 = 83.3. Average 2700/5 = 540, chance 190/5 =
    // 38. Batting 15 hits of 50 balls = 300, misses 30/5 = 6.
    EXPECT_EQ(all.started, "6");
    EXPECT_EQ(all.completed, "5");
    EXPECT_EQ(all.playRate, "83.3");
    EXPECT_EQ(all.best, "800");
    EXPECT_EQ(all.worst, "200");
    EXPECT_EQ(all.average, "540");
    EXPECT_EQ(all.batting, "300");
    EXPECT_EQ(all.chance, "38");
    EXPECT_EQ(all.homeRuns, "1");
    EXPECT_EQ(all.misses, "6");
    // Level 1 averages 500 (E), level 2 600 (D): one point.
    EXPECT_EQ(table.grades[1], Grade::E);
    EXPECT_EQ(table.grades[2], Grade::D);
    // E adds 0 points and D adds 1, so the sum of 1 is an E that lacks 9 to reach 10.
    EXPECT_EQ(all.grade, "Ｅ");
    EXPECT_EQ(
        table.comments[0],
        std::string("ランクＤになるためには\r\n評価ポイントを9上げる必要があります\r\n\r\n") + kPointsLegend);
    EXPECT_EQ(table.chart[1].averageScore, 500);
    EXPECT_EQ(table.chart[2].gradePoints, 1);
}

TEST(GradeTableRows, TenLevelsAtSGiveSSAndOneAGivesS) {
    PersonalLevels levels = FreshLevels();
    for (int level = 1; level <= 10; ++level)
        levels[level] = Totals(level, 100, 100, 1200, 800, 100000, 16000, 500, 450, 0, 50, 0);
    GradeTable table = BuildGradeTable(levels);
    EXPECT_EQ(table.gradePointSum, 50);
    EXPECT_EQ(table.rows[0].grade, "ＳＳ");
    EXPECT_EQ(table.comments[0].rfind("オールＳランク達成おめでとうございます\r\n", 0), 0u);

    // With 451 weak hits the ball total stays 1000. Only level 10 drops to A, costing one point:
    // 49 is still S.
    levels[10].homeRuns = 99;  // 0.99 a game: A at level 10
    levels[10].weakHits = 451;
    table = BuildGradeTable(levels);
    EXPECT_EQ(table.grades[10], Grade::A);
    EXPECT_EQ(table.gradePointSum, 49);
    EXPECT_EQ(table.rows[0].grade, "Ｓ");
}

}  // namespace
}  // namespace zephron
