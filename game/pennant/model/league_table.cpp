/*
 * Turns the pennant standings and match entries into the text and colour of table cells.
 * LeagueTable scans every standing row once for the highest and lowest win points and title
 * points. It then builds one row of cells per standing: text comes from the counts and the
 * header's switches, and colour comes from those extremes, from each title's state and, once the
 * overview is over, from the first and last rows. BattingRowOf formats one entry for a match's
 * batting table. MatchResultEntries cuts out the run of entries sharing a match number around the
 * first entry of that number and date.
 */
#include "pennant/model/league_table.h"

#include <algorithm>
#include <cstdio>

#include "pennant/model/pennant_rules.h"

namespace zephron::pennant {
namespace {

std::string Number(long long value) {
    return std::to_string(value);
}

// Two decimals at most: 3.5 stays "3.5", 2.25 "2.25", 4 "4".
std::string Hundredths(int hundredths) {
    // For non-negative input the whole part is the quotient and the two-digit rest loses a
    // trailing zero: 325 gives "3.25", 350 gives "3.5", 305 gives "3.05" and 400 gives "4".
    std::string text = std::to_string(hundredths / 100);
    const int rest = hundredths % 100;
    if (rest == 0)
        return text;
    // Four chars hold the two digits of a rest in 0..99 plus the terminator.
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", rest);
    std::string fraction = digits;
    if (fraction.back() == '0')
        fraction.pop_back();
    return text + "." + fraction;
}

void ColourByTitle(TableCell& cell, int state, bool holderIsBlue) {
    // State 1 gives the holder's colour and -1 the other one; any other state leaves the cell as
    // it was. Losses, misses and average level pass false, which swaps the two colours.
    if (state == 1)
        cell.colour = holderIsBlue ? CellColour::Blue : CellColour::Red;
    else if (state == -1)
        cell.colour = holderIsBlue ? CellColour::Red : CellColour::Blue;
}

}  // namespace

const std::array<const char*, kLeagueColumns>& LeagueCaptions() {
    static const std::array<const char*, kLeagueColumns> kCaptions{
        "",   "試",     "勝",   "負",     "勝点",   "本",     "打率", "打点",
        "空", "平均レ", "タポ", "総合点", "チ打点", "ハンデ", "残"};
    return kCaptions;
}

std::string PaddedFigure(int thousandths) {
    char text[16];
    // %03d pads to at least three digits: 5 gives "005", 312 gives "312", and 1000 keeps all four
    // digits.
    std::snprintf(text, sizeof text, "%03d", thousandths);
    return text;
}

std::vector<LeagueRow> LeagueTable(const PennantOverview& overview, const PennantHeader& header) {
    const std::vector<StandingRow>& rows = overview.standings.rows;
    const bool titlesOn = header.titlePointsOn == '1';
    const bool perPlayer = header.levelSplit == '1';
    // The extremes start from the first row rather than from 0, so negative values still count;
    // with no rows they stay 0 and no row is built.
    int highWin = 0, lowWin = 0, highTitle = 0, lowTitle = 0;
    if (!rows.empty()) {
        highWin = lowWin = rows.front().winPoints;
        highTitle = lowTitle = rows.front().title.titlePoints;
        for (const StandingRow& r : rows) {
            highWin = std::max(highWin, r.winPoints);
            lowWin = std::min(lowWin, r.winPoints);
            highTitle = std::max(highTitle, r.title.titlePoints);
            lowTitle = std::min(lowTitle, r.title.titlePoints);
        }
    }

    std::vector<LeagueRow> table;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StandingRow& r = rows[i];
        LeagueRow row;
        auto cell = [&row](LeagueColumn c) -> TableCell& { return row[static_cast<std::size_t>(c)]; };
        cell(LeagueColumn::Name).text = r.name;
        cell(LeagueColumn::Games).text = Number(r.games);
        cell(LeagueColumn::Wins).text = Number(r.wins);
        cell(LeagueColumn::Losses).text = Number(r.losses);
        cell(LeagueColumn::WinPoints).text = Number(r.winPoints);
        cell(LeagueColumn::HomeRuns).text = Number(r.homeRuns);
        cell(LeagueColumn::Average).text = PaddedFigure(r.averageThousandths());
        cell(LeagueColumn::RunsBattedIn).text = Number(r.runsBattedIn);
        cell(LeagueColumn::Misses).text = Number(r.misses);
        cell(LeagueColumn::AverageLevel).text = perPlayer ? Hundredths(r.averageLevelHundredths()) : "----";
        cell(LeagueColumn::TitlePoints).text = titlesOn ? Number(r.title.titlePoints) : "---";
        cell(LeagueColumn::Total).text = Number(r.total(titlesOn));
        cell(LeagueColumn::ChancePoints).text = Number(r.chancePoints);
        cell(LeagueColumn::Handicap).text = header.scoreHandicapOn == '1' ? Number(r.rosterHandicap) : "----";
        cell(LeagueColumn::Redraws).text = perPlayer ? Number(r.redrawsLeft) : "--";

        // No win-point colour is set while the top is 0, or for a row without games. Points 6, 4,
        // 2 colour 6 blue and 2 red. When all rows tie, each equals the top and turns blue before
        // the low test is reached.
        if (highWin != 0 && r.games > 0) {
            if (r.winPoints == highWin)
                cell(LeagueColumn::WinPoints).colour = CellColour::Blue;
            else if (r.winPoints == lowWin)
                cell(LeagueColumn::WinPoints).colour = CellColour::Red;
        }
        // Only non-zero title points are coloured, and only when title points are on; every row
        // tied at the top turns blue.
        if (titlesOn && r.title.titlePoints != 0) {
            if (r.title.titlePoints == highTitle)
                cell(LeagueColumn::TitlePoints).colour = CellColour::Blue;
            else if (r.title.titlePoints == lowTitle)
                cell(LeagueColumn::TitlePoints).colour = CellColour::Red;
        }
        ColourByTitle(cell(LeagueColumn::Wins), r.title.state(TitleKind::Wins), true);
        ColourByTitle(cell(LeagueColumn::HomeRuns), r.title.state(TitleKind::HomeRuns), true);
        ColourByTitle(cell(LeagueColumn::Average), r.title.state(TitleKind::Average), true);
        ColourByTitle(cell(LeagueColumn::RunsBattedIn), r.title.state(TitleKind::RunsBattedIn), true);
        ColourByTitle(cell(LeagueColumn::ChancePoints), r.title.state(TitleKind::ChancePoints), true);
        ColourByTitle(cell(LeagueColumn::Losses), r.title.state(TitleKind::Losses), false);
        ColourByTitle(cell(LeagueColumn::Misses), r.title.state(TitleKind::Misses), false);
        if (perPlayer)
            ColourByTitle(cell(LeagueColumn::AverageLevel), r.title.state(TitleKind::AverageLevel), false);

        // A merged statistics file is over as it stands: its leaders are coloured too.
        if (overview.over) {
            // First and last go by position in the standings order. A single row counts as first,
            // so it takes blue.
            const bool first = i == 0;
            const bool last = i + 1 == rows.size();
            if (first || last) {
                const CellColour c = first ? CellColour::Blue : CellColour::Red;
                cell(LeagueColumn::Name).colour = c;
                cell(LeagueColumn::Total).colour = c;
            }
        }
        table.push_back(row);
    }
    return table;
}

// An unplayed entry scores "0" whatever its score field holds. The other counts go through
// CountOrZero, and the figure is GameBattingFigure's thousandths padded like the league average.
BattingRow BattingRowOf(const PennantEntry& e, const std::string& name) {
    BattingRow row;
    row.name = name;
    row.level = Number(e.levelValue());
    row.score = e.isPlayed() ? Number(e.score) : "0";
    row.rank = Number(e.rankValue());
    row.homeRuns = Number(CountOrZero(e.homeRuns));
    row.figure = PaddedFigure(
        GameBattingFigure(CountOrZero(e.homeRuns), CountOrZero(e.strongHits), CountOrZero(e.hits)));
    row.misses = Number(CountOrZero(e.misses));
    return row;
}

std::vector<PennantEntry> MatchResultEntries(const PennantImage& image, int matchNumber,
                                             const std::string& date) {
    const std::vector<PennantEntry> all = image.entries();
    // found starts past the end; if it stays there, no entry matched both number and date and the
    // result is empty.
    std::size_t found = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].matchNumber == matchNumber && all[i].date == date) {
            found = i;
            break;
        }
    }
    if (found == all.size())
        return {};
    // Only the match number widens the run, so neighbours with other dates join it. With numbers
    // 3,3,4,4,4,5 and a match at index 3, first becomes 2 and end becomes 5, giving indices 2 to
    // 4.
    std::size_t first = found;
    while (first > 0 && all[first - 1].matchNumber == matchNumber)
        --first;
    std::size_t end = found + 1;
    while (end < all.size() && all[end].matchNumber == matchNumber)
        ++end;
    return {all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace zephron::pennant
