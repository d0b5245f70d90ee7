// What the league table, the batting tables and a match's result show.
#include <gtest/gtest.h>

#include "pennant/model/kojin_table.h"
#include "pennant/model/league_table.h"
#include "pennant_fixture.h"

namespace zephron::pennant {
namespace {

StandingRow Row(const std::string& name, int games, int winPoints, int hits) {
    StandingRow r;
    r.name = name;
    r.games = games;
    r.winPoints = winPoints;
    r.hits = hits;
    return r;
}

const TableCell& At(const LeagueRow& row, LeagueColumn c) {
    return row[static_cast<std::size_t>(c)];
}

// The same two rows are rendered twice from one header: first with level split, title points and
// score handicap all '1', then with all three '0', to show which columns become dashes.
TEST(LeagueTableTest, FiguresAndDashesFollowTheHeader) {
    PennantOverview o;
    StandingRow a = Row("太郎", 2, 10, 0);
    a.levelSum = 7;  // 3.5
    a.redrawsLeft = 2;
    a.rosterHandicap = 30;
    a.title.titlePoints = 2;
    StandingRow b = Row("花子", 20, 0, 1);  // 1 hit in 200 balls: 5 thousandths
    b.levelSum = 45;                        // 2.25
    o.standings.rows = {a, b};
    PennantHeader h;
    h.levelSplit = '1';
    h.titlePointsOn = '1';
    h.scoreHandicapOn = '1';
    auto table = LeagueTable(o, h);
    ASSERT_EQ(table.size(), 2u);
    // The average is printed as three zero-padded digits, so row 0, with no hits, shows "000"
    // rather than an empty cell.
    EXPECT_EQ(At(table[1], LeagueColumn::Average).text, "005");
    EXPECT_EQ(At(table[0], LeagueColumn::Average).text, "000");
    // Average level is levelSum over games, printed without fixed decimals: 7 / 2 gives "3.5" and
    // 45 / 20 gives "2.25".
    EXPECT_EQ(At(table[0], LeagueColumn::AverageLevel).text, "3.5");
    EXPECT_EQ(At(table[1], LeagueColumn::AverageLevel).text, "2.25");
    EXPECT_EQ(At(table[0], LeagueColumn::TitlePoints).text, "2");
    // With title points on, the total adds them to the win points: 10 + 2 = 12.
    EXPECT_EQ(At(table[0], LeagueColumn::Total).text, "12");
    EXPECT_EQ(At(table[0], LeagueColumn::Handicap).text, "30");
    EXPECT_EQ(At(table[0], LeagueColumn::Redraws).text, "2");

    // Everyone the same level, no titles, no score handicap.
    h.levelSplit = '0';
    h.titlePointsOn = '0';
    h.scoreHandicapOn = '0';
    table = LeagueTable(o, h);
    // Each switched-off column has its own dash width: four for average level and handicap, three
    // for title points, two for redraws.
    EXPECT_EQ(At(table[0], LeagueColumn::AverageLevel).text, "----");
    EXPECT_EQ(At(table[0], LeagueColumn::TitlePoints).text, "---");
    // With titles off the total is the 10 win points alone.
    EXPECT_EQ(At(table[0], LeagueColumn::Total).text, "10");
    EXPECT_EQ(At(table[0], LeagueColumn::Handicap).text, "----");
    EXPECT_EQ(At(table[0], LeagueColumn::Redraws).text, "--");
}

// Colours come from each row's title states, from the win points among players who have played,
// and, once the pennant is over, from the finishing places.
TEST(LeagueTableTest, ColoursFollowTitlesWinPointsAndTheChampion) {
    PennantOverview o;
    StandingRow a = Row("A", 3, 20, 5);
    a.title.states[static_cast<std::size_t>(TitleKind::Wins)] = 1;
    a.title.states[static_cast<std::size_t>(TitleKind::Losses)] = -1;
    a.title.states[static_cast<std::size_t>(TitleKind::AverageLevel)] = 1;
    StandingRow b = Row("B", 3, 10, 5);
    b.title.states[static_cast<std::size_t>(TitleKind::Misses)] = 1;
    StandingRow c = Row("C", 0, 0, 0);  // no games: no win-point colour
    o.standings.rows = {a, b, c};
    PennantHeader h;
    h.levelSplit = '0';
    auto table = LeagueTable(o, h);
    // A has the most win points and is blue. C has played no games, so even its 0 win points are
    // not coloured.
    EXPECT_EQ(At(table[0], LeagueColumn::WinPoints).colour, CellColour::Blue);
    EXPECT_EQ(At(table[1], LeagueColumn::WinPoints).colour, CellColour::Normal);
    EXPECT_EQ(At(table[2], LeagueColumn::WinPoints).colour, CellColour::Normal);
    // A title state of 1 and one of −1 can both give blue, while a state of 1 on misses gives red,
    // so the colour depends on the title kind as well as the state.
    EXPECT_EQ(At(table[0], LeagueColumn::Wins).colour, CellColour::Blue);
    EXPECT_EQ(At(table[0], LeagueColumn::Losses).colour, CellColour::Blue);          // bottom of losses
    EXPECT_EQ(At(table[1], LeagueColumn::Misses).colour, CellColour::Red);           // most misses
    EXPECT_EQ(At(table[0], LeagueColumn::AverageLevel).colour, CellColour::Normal);  // not per player
    EXPECT_EQ(At(table[0], LeagueColumn::Name).colour, CellColour::Normal);

    // Setting over turns the name and total of the first row, which also has the most win points,
    // blue. The last row's turn red, and the middle row stays normal.
    o.over = true;
    table = LeagueTable(o, h);
    EXPECT_EQ(At(table[0], LeagueColumn::Name).colour, CellColour::Blue);
    EXPECT_EQ(At(table[0], LeagueColumn::Total).colour, CellColour::Blue);
    EXPECT_EQ(At(table[2], LeagueColumn::Name).colour, CellColour::Red);
    EXPECT_EQ(At(table[2], LeagueColumn::Total).colour, CellColour::Red);
    EXPECT_EQ(At(table[1], LeagueColumn::Name).colour, CellColour::Normal);
}

// NewMatchEntry takes the match number, player code and level, as the player codes in the next
// test show. A fresh entry shows zeros, with the figure padded to three digits.
TEST(LeagueTableTest, BattingRowsShowTenAndPaddedFigures) {
    PennantEntry e = testing::NewMatchEntry(3, 2, 10);
    BattingRow row = BattingRowOf(e, "太郎");
    EXPECT_EQ(row.level, "10");
    EXPECT_EQ(row.score, "0");
    EXPECT_EQ(row.rank, "0");
    EXPECT_EQ(row.figure, "000");
    // Once played is '*', the stored score is shown as it is, and a rank or misses of 'X' is shown
    // as "10".
    e.played = '*';
    e.score = 455;
    e.rank = 'X';
    e.homeRuns = '2';
    e.strongHits = '1';
    e.hits = '0';
    e.misses = 'X';
    row = BattingRowOf(e, "太郎");
    EXPECT_EQ(row.score, "455");
    EXPECT_EQ(row.rank, "10");
    EXPECT_EQ(row.figure, "300");
    EXPECT_EQ(row.misses, "10");
    // A skipped player's entry holds −999 but shows 0.
    e.played = ' ';
    e.score = -999;
    EXPECT_EQ(BattingRowOf(e, "x").score, "0");
}

// Entries are looked up by match number plus the date of the run's first entry, because a merged
// image can hold two runs numbered 1.
TEST(LeagueTableTest, AMatchIsFoundByNumberAndFirstDateInAMergedFile) {
    PennantImage image;
    PennantHeader h;
    image.setHeader(h);
    // Two pennants merged: each has a match 1, told apart by their dates.
    image.setEntry(2, testing::NewMatchEntry(1, 2, 3, "20260101"));
    image.setEntry(3, testing::NewMatchEntry(1, 3, 3, "20260101"));
    image.setEntry(4, testing::NewMatchEntry(2, 2, 4, "20260102"));
    image.setEntry(5, testing::NewMatchEntry(1, 4, 5, "20260301"));
    image.setEntry(6, testing::NewMatchEntry(1, 5, 5, "20260302"));
    // Match 1 on 20260101 gives entries 2 and 3, in image order. It leaves out entries 5 and 6,
    // which are match 1 of the other pennant.
    auto first = MatchResultEntries(image, 1, "20260101");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].playerCode, 3);
    // The run is widened over its neighbours even when their dates differ.
    auto second = MatchResultEntries(image, 1, "20260302");
    ASSERT_EQ(second.size(), 2u);
    // Only entry 6 carries 20260302, yet entry 5 (player 4, dated 20260301) comes first in the
    // result.
    EXPECT_EQ(second[0].playerCode, 4);
    EXPECT_TRUE(MatchResultEntries(image, 7, "20260101").empty());
}

// Level stats are keyed by player code and then by level. The view's rows run from level 1 at
// index 0 to level 10 at index 9, with the total at index 10.
TEST(KojinTableTest, FiguresPerLevelColouredAgainstTheOthersWithTitlesAndCrowns) {
    Standings st;
    StandingRow a = Row("A", 2, 10, 0);
    a.playerCode = 2;
    StandingRow b = Row("B", 1, 0, 0);
    b.playerCode = 3;
    for (TitleKind k : {TitleKind::HomeRuns, TitleKind::RunsBattedIn, TitleKind::Average, TitleKind::Wins})
        a.title.states[static_cast<std::size_t>(k)] = 1;
    st.rows = {a, b};
    LevelStats& sa = st.levels[2];
    sa.games[3] = 2;
    sa.wins[3] = 1;
    sa.losses[3] = 1;
    sa.homeRuns[3] = 1;
    sa.hits[3] = 0;
    sa.misses[3] = 3;
    sa.rankSum[3] = 3;
    sa.runsBattedIn[3] = 301;
    sa.chancePoints[3] = 25;
    LevelStats& sb = st.levels[3];
    sb.games[3] = 1;
    sb.losses[3] = 1;
    sb.rankSum[3] = 2;
    sb.misses[3] = 1;

    PennantHeader h;
    h.titlePointsOn = '1';
    for (TitleFlag f : {TitleFlag::HomeRuns, TitleFlag::RunsBattedIn, TitleFlag::Average})
        h.titleFlags[static_cast<std::size_t>(f)] = '1';
    // The third argument picks the player code whose stats are shown. The fourth is the correction
    // percentage, shown as "15%" or as dashes when absent.
    const KojinView v = KojinFor(st, h, 2, 15);
    const KojinRow& level3 = v.rows[2];
    // Player 2 played 2 games at level 3, so 1 win gives "500", 1 home run "0.50", rank sum 3
    // "1.50" and 25 chance points "12.5".
    EXPECT_EQ(level3[0].text, "2");
    EXPECT_EQ(level3[3].text, "500");               // 勝率
    EXPECT_EQ(level3[6].text, "0.50");              // 平均本
    // The single home run counts as the one hit even though hits is 0.
    EXPECT_EQ(level3[12].text, "50");               // 打率, unpadded: 1 hit in 20 balls
    EXPECT_EQ(level3[13].text, "151");              // 平均点 150.5 rounded up
    EXPECT_EQ(level3[14].text, "1.50");             // 平均位
    EXPECT_EQ(level3[15].text, "12.5");             // 平均チ
    // Colours compare player 2's level-3 figures with player 3's: 2 games against 1, a loss rate
    // of 1/2 against 1/1, and 3 misses against 1.
    EXPECT_EQ(level3[0].colour, CellColour::Blue);  // more games
    EXPECT_EQ(level3[4].colour, CellColour::Blue);  // lower loss rate
    EXPECT_EQ(level3[10].colour, CellColour::Red);  // more misses
    EXPECT_EQ(v.rows[0][0].text, "--");             // no games at level 1
    EXPECT_EQ(v.rows[10][0].text, "2");             // the total
    // Wins is held but not enabled; the other three make the crown.
    EXPECT_EQ(v.titles, (std::vector<std::string>{"ホームラン王", "打 率 王", "打 点 王"}));
    EXPECT_EQ(v.crown, "三 冠 王");
    EXPECT_EQ(v.correction, "15%");

    // With title points off, every title and the crown drop out, whatever the flags and states.
    h.titlePointsOn = '0';
    const KojinView off = KojinFor(st, h, 2, std::nullopt);
    EXPECT_TRUE(off.titles.empty());
    EXPECT_FALSE(off.crown);
    EXPECT_EQ(off.correction, "------");
}

}  // namespace
}  // namespace zephron::pennant
