// What the pennant windows show as text and colour: the league table of the main window
// (frmLMain), the batting tables of the match window and of a match's result (frmLSub,
// frmLKekka), and the entries of one match picked from the results list.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "pennant/model/pennant_file.h"
#include "pennant/model/standings.h"

namespace zephron::pennant {

enum class CellColour { Normal, Blue, Red };

struct TableCell {
    std::string text;
    CellColour colour = CellColour::Normal;
};

// The columns of the league table after "順位".
enum class LeagueColumn {
    Name = 0,
    Games,
    Wins,
    Losses,
    WinPoints,
    HomeRuns,
    Average,
    RunsBattedIn,
    Misses,
    AverageLevel,
    TitlePoints,
    Total,
    ChancePoints,
    Handicap,
    Redraws,
    Count
};
inline constexpr int kLeagueColumns = static_cast<int>(LeagueColumn::Count);
// Captions in column order ("" for the name column).
const std::array<const char*, kLeagueColumns>& LeagueCaptions();

using LeagueRow = std::array<TableCell, kLeagueColumns>;
// The rows 1 … P in standings order, coloured by the titles and, once the pennant is over, its
// first and last rows.
std::vector<LeagueRow> LeagueTable(const PennantOverview& overview, const PennantHeader& header);

// A batting figure of a game or a table: thousandths, three digits with leading zeros ("005").
std::string PaddedFigure(int thousandths);

// One row of a match's batting table: name, "レ", "点数", "位", "本", "率", "空".
struct BattingRow {
    std::string name;
    std::string level;
    std::string score;
    std::string rank;
    std::string homeRuns;
    std::string figure;
    std::string misses;
};
BattingRow BattingRowOf(const PennantEntry& entry, const std::string& name);

// The entries of match `matchNumber` whose run holds an entry of that date (frmLKekka): the
// first such entry from slot 2, widened over its neighbours with the same match number.
std::vector<PennantEntry> MatchResultEntries(const PennantImage& image, int matchNumber,
                                             const std::string& date);

}  // namespace zephron::pennant
