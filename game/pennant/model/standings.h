// The league table of a pennant: per-participant figures accumulated from the file, the twelve
// titles and their bottoms, the order of the table, and the main window's counters, buttons and
// champion.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pennant/model/pennant_file.h"

namespace zephron::pennant {

// The titles in the order their states are kept and judged. The header keeps its flags in
// another order (TitleFlag, the setup window's); FlagOf maps one to the other.
enum class TitleKind {
    Wins = 0,
    Losses,
    HomeRuns,
    Average,
    RunsBattedIn,
    Misses,
    AverageLevel,
    ChancePoints,
    StrongHits,
    HitsOnly,
    WeakHits,
    Redraws
};
TitleFlag FlagOf(TitleKind kind);
// The title's name as the setup window lists it ("勝ち数王" … "再抽選王"), by flag order.
const char* TitleName(TitleFlag flag);

// Names and handicaps of the player table, by player code (active slots only).
struct PlayerDirectory {
    std::map<int, std::string> names;
    std::map<int, int> handicaps;
    // PlayerNameById: the trimmed name, empty when the code is not an active player.
    std::string nameOf(int code) const;
};
// Reads a player file without creating or changing it; an unreadable file gives no names.
PlayerDirectory ReadPlayerDirectory(const std::string& playerFilePath);

struct TitleRow {
    int titlePoints = 0;
    std::array<int, kTitleKinds> states{};  // by TitleKind: 1 holder, -1 bottom, 0 neither
    int state(TitleKind kind) const { return states[static_cast<std::size_t>(kind)]; }
};

struct StandingRow {
    int playerCode = 0;
    int rosterPosition = 0;
    std::string name;
    int rosterHandicap = 0;
    int games = 0;
    int winPoints = 0;
    int homeRuns = 0;
    int misses = 0;
    int hits = 0;  // home runs + strong hits + hits
    int wins = 0;
    int losses = 0;
    std::int32_t runsBattedIn = 0;
    int levelSum = 0;
    std::int32_t chancePoints = 0;
    int strongHits = 0;
    int hitsOnly = 0;
    int weakHits = 0;
    int redrawsLeft = 0;
    TitleRow title;

    // Int(hits / (games × 10) × 1000 + 0.5), computed in that order; 0 without games.
    int averageThousandths() const;
    // Int(levelSum / games × 100 + 0.5); 0 without games.
    int averageLevelHundredths() const;
    int total(bool titlePointsOn) const { return winPoints + (titlePointsOn ? title.titlePoints : 0); }
};

// Per level 1-10 (index 0 unused), for the per-player window.
struct LevelStats {
    std::array<int, 11> games{}, wins{}, losses{}, homeRuns{}, strongHits{}, hits{}, weakHits{}, misses{},
        rankSum{};
    std::array<std::int32_t, 11> runsBattedIn{}, chancePoints{};
};

struct Standings {
    std::vector<StandingRow> rows;     // table order after SortStandings
    std::map<int, LevelStats> levels;  // by player code
    int participants = 0;
    int playersLeftOut = 0;  // merged files: distinct players beyond the ten rows
};

// LoadPennantStandings without the windows: accumulates, ComputeTitles, SortStandings.
Standings LoadPennantStandings(const LoadedPennant& pennant, const PlayerDirectory& players);
void ComputeTitles(std::vector<StandingRow>& rows, const PennantState& state);
void SortStandings(std::vector<StandingRow>& rows, bool titlePointsOn);

// What RefreshPennantMain shows.
struct PennantOverview {
    int participants = 0;
    int matchCount = 0;
    int matchesStarted = 0;
    int completeMatches = 0;
    int titlePointValue = 0;
    bool merged = false;
    bool over = false;
    std::optional<std::string> champion;         // "…さんの優勝です"
    std::optional<std::string> nextMatchButton;  // caption, or none when disabled
    bool resultsEnabled = false;
    bool skippedEnabled = false;
    bool skippedShown = true;
    bool handicapShown = false;
    Standings standings;
};
PennantOverview BuildOverview(const LoadedPennant& pennant, const PlayerDirectory& players);

// "補正率": each standings row's correction percentage when corrections would be active for the
// next match; none for a pennant with no next match (finished, or a merged statistics file).
std::optional<std::vector<int>> NextMatchCorrections(const PennantOverview& overview,
                                                     const PennantState& state);
// Complete matches: groups of P entries from slot P + 2 whose entries are all played.
int CountCompleteMatches(const LoadedPennant& pennant);
// Whether the pennant has been played to its end.
bool IsPennantOver(const LoadedPennant& pennant);

}  // namespace zephron::pennant
