// The league table: figures from the file, titles and bottoms, the order, the counters.
#include <gtest/gtest.h>

#include "pennant/model/league_table.h"
#include "pennant/model/pennant_main.h"
#include "pennant/model/standings.h"
#include "pennant_fixture.h"

namespace zephron::pennant {
namespace {

using testing::Played;
using testing::PlayedEntry;
using testing::SampleHeader;
using testing::TempFolder;
using testing::WritePennant;

// Builds a row with only the sort keys set; titlePoints defaults to 0 for the cases that leave
// titles out.
StandingRow Row(int code, int position, int winPoints, int wins, int losses, int homeRuns, int games,
                int hits, int rbi, int titlePoints = 0) {
    StandingRow r;
    r.playerCode = code;
    r.rosterPosition = position;
    r.winPoints = winPoints;
    r.wins = wins;
    r.losses = losses;
    r.homeRuns = homeRuns;
    r.games = games;
    r.hits = hits;
    r.runsBattedIn = rbi;
    r.title.titlePoints = titlePoints;
    return r;
}

// The player codes in current row order, to compare orders.
std::vector<int> Codes(const std::vector<StandingRow>& rows) {
    std::vector<int> codes;
    for (const StandingRow& r : rows)
        codes.push_back(r.playerCode);
    return codes;
}

// SortStandings orders by total (win points plus own title points when titles are on), then win
// points, wins, fewer losses, home runs, exact batting average, runs batted in, and last roster
// position; most cases tie every key before the one they name.
TEST(SortStandingsTest, SevenKeysThenRosterOrder) {
    struct Case {
        const char* what;
        std::vector<StandingRow> rows;
        bool titlesOn;
        std::vector<int> expected;
    };
    // First case: 10 + 0 = 10 against 6 + 8 = 14, so player 2 leads with titles on and player 1
    // with them off; in the third, 10 + 4 and 12 + 2 tie at 14 and the 12 win points decide.
    const Case cases[] = {
        {"own title points decide the total",
         {Row(1, 0, 10, 1, 0, 0, 2, 0, 0, 0), Row(2, 1, 6, 0, 1, 0, 2, 0, 0, 8)},
         true,
         {2, 1}},
        {"title points ignored when off",
         {Row(1, 0, 10, 1, 0, 0, 2, 0, 0, 0), Row(2, 1, 6, 0, 1, 0, 2, 0, 0, 8)},
         false,
         {1, 2}},
        {"equal totals: more win points",
         {Row(1, 0, 10, 1, 1, 0, 2, 0, 0, 4), Row(2, 1, 12, 1, 1, 0, 2, 0, 0, 2)},
         true,
         {2, 1}},
        {"then more wins", {Row(1, 0, 10, 0, 0, 0, 2, 0, 0), Row(2, 1, 10, 1, 1, 0, 2, 0, 0)}, false, {2, 1}},
        {"then fewer losses",
         {Row(1, 0, 10, 1, 2, 0, 2, 0, 0), Row(2, 1, 10, 1, 1, 0, 2, 0, 0)},
         false,
         {2, 1}},
        {"then more home runs",
         {Row(1, 0, 10, 1, 1, 2, 2, 0, 0), Row(2, 1, 10, 1, 1, 3, 2, 0, 0)},
         false,
         {2, 1}},
        // 33/1000 and 1/30 both show 033, but 1/30 is the higher average.
        {"then the exact average",
         {Row(1, 0, 10, 1, 1, 0, 100, 33, 999), Row(2, 1, 10, 1, 1, 0, 3, 1, 0)},
         false,
         {2, 1}},
        {"then runs batted in",
         {Row(1, 0, 10, 1, 1, 0, 3, 1, 10), Row(2, 1, 10, 1, 1, 0, 3, 1, 11)},
         false,
         {2, 1}},
        {"all equal keep roster order",
         {Row(1, 0, 10, 1, 1, 0, 3, 1, 10), Row(2, 1, 10, 1, 1, 0, 3, 1, 10),
          Row(3, 2, 10, 1, 1, 0, 3, 1, 10)},
         true,
         {1, 2, 3}},
        {"a player who lost every match stays below",
         {Row(1, 0, 0, 0, 3, 0, 3, 0, 50), Row(2, 1, 30, 3, 0, 0, 3, 0, 40)},
         false,
         {2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<StandingRow> rows = c.rows;
        SortStandings(rows, c.titlesOn);
        EXPECT_EQ(Codes(rows), c.expected) << c.what;
    }
}

// averageThousandths divides hits by ten balls per game (201 / 400 here) and
// averageLevelHundredths the level sum by games, both in double and rounded, as 17 / 3 giving 567
// in the table test shows.
TEST(StandingRowTest, FiguresAreComputedInFloatingPointInTheWrittenOrder) {
    StandingRow r;
    // With no games both figures are 0 rather than a division by zero.
    EXPECT_EQ(r.averageThousandths(), 0);
    EXPECT_EQ(r.averageLevelHundredths(), 0);
    r.games = 40;
    r.hits = 201;  // 0.5025 exactly would round to 503; the double gives 502
    r.levelSum = 41;
    EXPECT_EQ(r.averageThousandths(), 502);
    // The level figure has the same edge: 41 / 40 is 1.025 and the expected value is 102.
    EXPECT_EQ(r.averageLevelHundredths(), 102);
    r.games = 1;
    r.hits = 0;
    EXPECT_EQ(r.averageThousandths(), 0);
}

// overview() reads the file at path and builds the overview with names for codes 1 to 3; rowOf
// throws, so a code not in the table fails the test instead of yielding a bad reference.
class PennantTableTest : public ::testing::Test {
  protected:
    TempFolder folder;
    std::string path = folder.file("ZEPHRON.SAV");

    PennantOverview overview() {
        PennantLoad load = ReadPennantFile(path);
        EXPECT_TRUE(load.pennant) << (load.error ? load.error->text : "");
        PlayerDirectory players;
        players.names = {{1, "太郎"}, {2, "花子"}, {3, "次郎"}};
        return BuildOverview(*load.pennant, players);
    }
    static const StandingRow& rowOf(const PennantOverview& o, int code) {
        for (const StandingRow& r : o.standings.rows) {
            if (r.playerCode == code)
                return r;
        }
        throw std::logic_error("no row");
    }
};

// Four planned matches, three written, three players; Played fields run code, level, score, rank,
// then home runs, strong hits, hits, weak hits, misses and chance.
TEST_F(PennantTableTest, ThreeMatchesTitlesWorthTwoAndSharedTitles) {
    PennantHeader h = SampleHeader(4);
    WritePennant(path, h, {1, 2, 3},
                 {{PlayedEntry(1, {1, 5, 600, 1, 3, 2, 1, 1, 3, 120}, 3),
                   PlayedEntry(1, {2, 5, 400, 2, 1}, 3), PlayedEntry(1, {3, 5, 300, 3, 1}, 3)},
                  {PlayedEntry(1 + 1, {2, 7, 700, 1, 3}, 3), PlayedEntry(2, {1, 3, 500, 2, 1}, 3),
                   PlayedEntry(2, {3, 3, 100, 3, 0}, 3)},
                  {PlayedEntry(3, {3, 9, 100, 3, 0}, 3), PlayedEntry(3, {1, 9, 800, 1, 2}, 3),
                   PlayedEntry(3, {2, 9, 200, 2, 1}, 3)}});
    const PennantOverview o = overview();
    EXPECT_EQ(o.matchCount, 4);
    EXPECT_EQ(o.matchesStarted, 3);
    EXPECT_EQ(o.completeMatches, 3);
    // TitlePointValue(3) is 2, so each title held is worth 2 points.
    EXPECT_EQ(o.titlePointValue, 2);
    EXPECT_FALSE(o.over);
    EXPECT_FALSE(o.champion);
    // Three of four matches started and all complete, so the next is match 4.
    EXPECT_EQ(o.nextMatchButton, "第4試合を開始");
    EXPECT_FALSE(o.skippedEnabled);

    const StandingRow& taro = rowOf(o, 1);
    // taro ranks 1, 2, 1: two wins and never last, so no loss; 25 win points from two firsts and a
    // second among three; home runs 3 + 1 + 2 = 6; runs batted in are the scores 600 + 500 + 800.
    EXPECT_EQ(taro.games, 3);
    EXPECT_EQ(taro.wins, 2);
    EXPECT_EQ(taro.losses, 0);
    EXPECT_EQ(taro.winPoints, 25);
    EXPECT_EQ(taro.homeRuns, 6);
    EXPECT_EQ(taro.runsBattedIn, 1900);
    EXPECT_EQ(taro.chancePoints, 120);
    EXPECT_EQ(taro.averageLevelHundredths(), 567);  // 17 / 3
    // 勝ち数王, ホームラン王, 打率王, 打点王 and チャンス打点王 are flagged; 強打王 (held too) is not.
    EXPECT_EQ(taro.title.state(TitleKind::Wins), 1);
    EXPECT_EQ(taro.title.state(TitleKind::Average), 1);
    EXPECT_EQ(taro.title.state(TitleKind::StrongHits), 1);
    EXPECT_EQ(taro.title.state(TitleKind::Losses), -1);
    // Five flagged titles at 2 points each give 10.
    EXPECT_EQ(taro.title.titlePoints, 5 * 2);
    const StandingRow& jiro = rowOf(o, 3);
    // jiro is third in all three matches, so three losses and the losses title.
    EXPECT_EQ(jiro.losses, 3);
    EXPECT_EQ(jiro.title.state(TitleKind::Losses), 1);
    EXPECT_EQ(jiro.title.state(TitleKind::Wins), -1);
    EXPECT_EQ(jiro.title.state(TitleKind::HomeRuns), -1);
    // Equal values share: 花子 and 次郎 both hold the most misses; 太郎 and 次郎 the lowest level.
    EXPECT_EQ(jiro.title.state(TitleKind::Misses), 1);
    EXPECT_EQ(rowOf(o, 2).title.state(TitleKind::Misses), 1);
    EXPECT_EQ(taro.title.state(TitleKind::Misses), -1);
    EXPECT_EQ(rowOf(o, 2).title.state(TitleKind::AverageLevel), 1);
    EXPECT_EQ(taro.title.state(TitleKind::AverageLevel), -1);
    EXPECT_EQ(jiro.title.state(TitleKind::AverageLevel), -1);
    EXPECT_EQ(Codes(o.standings.rows), (std::vector<int>{1, 2, 3}));
}

// With no game yet each player has the same 3 redraws left, so all share the redraw title, and a
// title point value of 0 makes it worth nothing.
TEST_F(PennantTableTest, BeforeAnyGameOnlyTheRedrawTitleIsHeldAndWorthNothing) {
    PennantHeader h = SampleHeader(4, 3);
    h.titleFlags[static_cast<std::size_t>(TitleFlag::Redraws)] = '1';
    WritePennant(path, h, {1, 2, 3}, {});
    PennantOverview o = overview();
    for (const StandingRow& r : o.standings.rows) {
        for (int k = 0; k < kTitleKinds; ++k)
            EXPECT_EQ(r.title.states[static_cast<std::size_t>(k)],
                      k == static_cast<int>(TitleKind::Redraws) ? 1 : 0);
        EXPECT_EQ(r.title.titlePoints, 0);
    }
    EXPECT_EQ(o.nextMatchButton, "第1試合を開始");
    // No match has started, so results are not offered.
    EXPECT_FALSE(o.resultsEnabled);

    // Different redraws left: the most is the holder, the fewest (not 0) the bottom.
    WritePennant(path, h, {1, 2, 3}, {}, {3, 2, 0});
    o = overview();
    EXPECT_EQ(rowOf(o, 1).title.state(TitleKind::Redraws), 1);
    EXPECT_EQ(rowOf(o, 2).title.state(TitleKind::Redraws), 0);
    EXPECT_EQ(rowOf(o, 3).title.state(TitleKind::Redraws), 0);
}

// A single player is both first and last, so each match counts as a win and a loss; 20 win points
// are 10 per match, PointsPerMatch(1); both planned matches are played, so the pennant is over.
TEST_F(PennantTableTest, OneParticipantWinsAndLosesEveryGame) {
    WritePennant(path, SampleHeader(2), {2},
                 {{PlayedEntry(1, {2, 4, 300, 1}, 1)}, {PlayedEntry(2, {2, 4, 200, 1}, 1)}});
    const PennantOverview o = overview();
    ASSERT_EQ(o.standings.rows.size(), 1u);
    EXPECT_EQ(o.standings.rows[0].wins, 2);
    EXPECT_EQ(o.standings.rows[0].losses, 2);
    EXPECT_EQ(o.standings.rows[0].winPoints, 20);
    EXPECT_TRUE(o.over);
    EXPECT_EQ(o.champion, "花子さんの優勝です");
    EXPECT_FALSE(o.nextMatchButton);
    EXPECT_TRUE(o.handicapShown);
    EXPECT_FALSE(o.skippedShown);
}

// "補正率" is shown while corrections would apply to a next match; a finished pennant has none,
// so the per-player window and zppennant both show no percentages for it.
TEST_F(PennantTableTest, CorrectionsShowOnlyWhileThereIsANextMatch) {
    PennantHeader h = SampleHeader(2);
    h.levelMode = '0';
    h.levelHandicapOn = '1';
    const std::vector<PennantEntry> first = {PlayedEntry(1, {1, 4, 300, 2}, 2),
                                             PlayedEntry(1, {2, 4, 500, 1}, 2)};
    const std::vector<PennantEntry> second = {PlayedEntry(2, {1, 4, 300, 1}, 2),
                                              PlayedEntry(2, {2, 4, 100, 2}, 2)};
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        std::vector<std::vector<PennantEntry>> matches{first};
        if (finished)
            matches.push_back(second);
        WritePennant(path, h, {1, 2}, matches);
        PennantLoad load = ReadPennantFile(path);
        ASSERT_TRUE(load.pennant);
        const PennantOverview o = overview();
        const auto percents = NextMatchCorrections(o, load.pennant->state);
        EXPECT_EQ(percents.has_value(), !finished);
        if (percents) {
            EXPECT_EQ(percents->size(), o.standings.rows.size());
        }
    }
}

// The second entry of match 1 is never played, so only match 2 counts as complete; the pennant is
// not over although both matches have started, and no next match can start.
TEST_F(PennantTableTest, AnUnplayedGameKeepsThePennantOpen) {
    PennantEntry skipped = testing::NewMatchEntry(1, 2, 4);
    WritePennant(path, SampleHeader(2), {1, 2},
                 {{PlayedEntry(1, {1, 4, 300, 0}, 2), skipped},
                  {PlayedEntry(2, {1, 4, 300, 1}, 2), PlayedEntry(2, {2, 4, 100, 2}, 2)}});
    const PennantOverview o = overview();
    EXPECT_EQ(o.completeMatches, 1);
    EXPECT_TRUE(o.skippedEnabled);
    EXPECT_TRUE(o.skippedShown);
    EXPECT_FALSE(o.over);
    EXPECT_FALSE(o.nextMatchButton);
    EXPECT_FALSE(o.champion);
}

// The refresh runs twice and must name the champion both times, not only on the first refresh
// after the end; the title points it stores in the roster equal those a further refresh computes
// for the top row.
TEST_F(PennantTableTest, RefreshStoresTitlePointsAndAnnouncesTheChampionEveryTime) {
    WritePennant(path, SampleHeader(1), {1, 2},
                 {{PlayedEntry(1, {1, 4, 300, 2}, 2), PlayedEntry(1, {2, 4, 500, 1}, 2)}});
    PennantStore store(path);
    PlayerDirectory players;
    players.names = {{1, "太郎"}, {2, "花子"}};
    for (int refresh = 0; refresh < 2; ++refresh) {
        const RefreshResult r = RefreshPennantMain(store, players);
        ASSERT_TRUE(r.outcome);
        EXPECT_EQ(r.overview.champion, "花子さんの優勝です");
    }
    PennantLoad load = store.Read();
    // RosterSlot(1) is player 2's roster entry, the second one written.
    const PennantEntry hanako = load.pennant->image.entry(RosterSlot(1));
    EXPECT_GT(hanako.titlePoints, 0);
    EXPECT_EQ(hanako.titlePoints,
              RefreshPennantMain(store, players).overview.standings.rows[0].title.titlePoints);
}

// A count character of '0' marks a merged file: the header is followed by runs of roster and match
// entries, and players are counted in order of first appearance.
TEST_F(PennantTableTest, MergedFileCountsPlayersInOrderOfAppearanceAndLossesPerRun) {
    // Two finished pennants appended: (1, 2) with one match, then (2, 3) with one match.
    PennantHeader merged = SampleHeader(2);
    merged.participantCount = '0';
    merged.matchesStarted = 2;
    PennantImage image;
    image.setHeader(merged);
    PennantEntry roster1, roster2, roster3;
    roster1.playerCode = 1;
    roster2.playerCode = 2;
    roster2.redrawsOrChance = 2;
    roster3.playerCode = 3;
    const std::vector<PennantEntry> entries = {roster1,
                                               roster2,
                                               PlayedEntry(1, {1, 4, 300, 2}, 2),
                                               PlayedEntry(1, {2, 4, 500, 1}, 2),
                                               roster2,
                                               roster3,
                                               PlayedEntry(1, {3, 6, 700, 1}, 2, "20261101"),
                                               PlayedEntry(1, {2, 6, 100, 2}, 2, "20261101")};
    for (std::size_t i = 0; i < entries.size(); ++i)
        image.setEntry(static_cast<int>(i) + 2, entries[i]);
    ASSERT_TRUE(core::writeFileAtomically(path, image.bytes()));

    const PennantOverview o = overview();
    EXPECT_TRUE(o.merged);
    // Players 1, 2 and 3 in order of first appearance, player 2 being seen in both runs.
    EXPECT_EQ(o.participants, 3);
    EXPECT_EQ(o.completeMatches, 2);
    EXPECT_TRUE(o.over);
    // Over as it stands, a statistics file names its leader as a finished pennant does.
    ASSERT_TRUE(o.champion);
    EXPECT_EQ(*o.champion, o.standings.rows.front().name + "さんの優勝です");
    const std::vector<LeagueRow> table = LeagueTable(o, PennantHeader{});
    ASSERT_EQ(table.size(), 3u);
    // With a default header, blue marks the name of the top row and red the total of the bottom
    // row.
    EXPECT_EQ(table.front()[static_cast<std::size_t>(LeagueColumn::Name)].colour, CellColour::Blue);
    EXPECT_EQ(table.back()[static_cast<std::size_t>(LeagueColumn::Total)].colour, CellColour::Red);
    // Each run's last place counts as a loss: player 1 is last in the first run and player 2 in
    // the second.
    EXPECT_EQ(rowOf(o, 1).losses, 1);
    EXPECT_EQ(rowOf(o, 2).wins, 1);
    EXPECT_EQ(rowOf(o, 2).losses, 1);
    EXPECT_EQ(rowOf(o, 2).games, 2);
    // Player 2's roster entry carries 2 redraws in each run, so 4 in all.
    EXPECT_EQ(rowOf(o, 2).redrawsLeft, 4);
    EXPECT_EQ(rowOf(o, 3).wins, 1);
    EXPECT_EQ(o.standings.levels.at(2).losses[6], 1);
}

// Twelve roster entries and no matches: at most ten players are counted, and the two beyond that
// are reported as left out.
TEST_F(PennantTableTest, MergedFileWithMoreThanTenPlayersShowsTheFirstTen) {
    PennantHeader merged = SampleHeader(0);
    merged.participantCount = '0';
    PennantImage image;
    image.setHeader(merged);
    for (int code = 1; code <= 12; ++code) {
        PennantEntry roster;
        roster.playerCode = static_cast<std::int16_t>(code);
        image.setEntry(code + 1, roster);
    }
    ASSERT_TRUE(core::writeFileAtomically(path, image.bytes()));
    const PennantOverview o = overview();
    EXPECT_EQ(o.participants, 10);
    EXPECT_EQ(o.standings.playersLeftOut, 2);
}

}  // namespace
}  // namespace zephron::pennant
