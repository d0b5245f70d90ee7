/*
 * Builds a pennant's league table from its loaded file and the player directory.
 * LoadPennantStandings first creates one row per participant: roster entries for a normal file, or
 * distinct player codes for a merged statistics file. It then adds every played entry into that
 * player's row and into per-level figures keyed by player code. ComputeTitles then marks holders
 * and bottoms, and SortStandings orders the table. Titles must come before sorting, because the
 * sort total can include title points. BuildOverview joins the table with the match counters, and
 * NextMatchCorrections passes the table's win points to the lottery's correction percentages.
 */
#include "pennant/model/standings.h"

#include <algorithm>
#include <limits>

#include "pennant/model/lottery.h"
#include "players/model/player_file.h"

namespace zephron::pennant {

TitleFlag FlagOf(TitleKind kind) {
    switch (kind) {
        case TitleKind::Wins:
            return TitleFlag::Wins;
        case TitleKind::Losses:
            return TitleFlag::Losses;
        case TitleKind::HomeRuns:
            return TitleFlag::HomeRuns;
        case TitleKind::Average:
            return TitleFlag::Average;
        case TitleKind::RunsBattedIn:
            return TitleFlag::RunsBattedIn;
        case TitleKind::Misses:
            return TitleFlag::Misses;
        case TitleKind::AverageLevel:
            return TitleFlag::AverageLevel;
        case TitleKind::ChancePoints:
            return TitleFlag::ChancePoints;
        case TitleKind::StrongHits:
            return TitleFlag::StrongHits;
        case TitleKind::HitsOnly:
            return TitleFlag::Hits;
        case TitleKind::WeakHits:
            return TitleFlag::WeakHits;
        case TitleKind::Redraws:
            return TitleFlag::Redraws;
    }
    // Reached only for a value outside the listed kinds, which then maps to the wins flag.
    return TitleFlag::Wins;
}

const char* TitleName(TitleFlag flag) {
    // The names are kept in TitleFlag order, so the flag's underlying value indexes them directly.
    static const char* const kNames[kTitleKinds] = {
        "勝ち数王", "負け数王",   "ホームラン王", "打率王",         "打点王",       "強打王",
        "ヒット王", "ヘボピー王", "空振り王",     "チャンス打点王", "平均レベル王", "再抽選王"};
    return kNames[static_cast<int>(flag)];
}

std::string PlayerDirectory::nameOf(int code) const {
    const auto it = names.find(code);
    // A code with no active slot gives an empty name rather than an error.
    return it == names.end() ? std::string() : it->second;
}

PlayerDirectory ReadPlayerDirectory(const std::string& playerFilePath) {
    PlayerDirectory directory;
    core::Bytes bytes;
    // An empty path or an unreadable file returns the empty directory, so every nameOf gives ""
    // and every handicap lookup misses.
    if (playerFilePath.empty() || !core::readFile(playerFilePath, bytes))
        return directory;
    for (const players::StoredPlayer& stored : players::UsedPlayerSlots(bytes)) {
        const int code = stored.record.playerCode;
        // If a code appears in more than one slot, the first slot wins. Name and handicap
        // therefore always come from the same record.
        if (directory.names.count(code) == 0) {
            directory.names[code] = players::TrimSpaces(stored.record.playerName);
            directory.handicaps[code] = stored.record.handicap;
        }
    }
    return directory;
}

int StandingRow::averageThousandths() const {
    if (games == 0)
        return 0;
    // Hits over ten times the games, rounded to thousandths. For example, 7 hits in 2 games gives
    // 7 / 20 = 0.35, which becomes 350.
    const double average = static_cast<double>(hits) / (static_cast<double>(games) * 10.0);
    return static_cast<int>(average * 1000.0 + 0.5);
}

int StandingRow::averageLevelHundredths() const {
    if (games == 0)
        return 0;
    // For example, a level sum of 17 over 3 games gives 5.666…, and 566.67 + 0.5 truncates to 567.
    const double average = static_cast<double>(levelSum) / static_cast<double>(games);
    return static_cast<int>(average * 100.0 + 0.5);
}

namespace {

// This is a linear search. A code with no row (not on the roster, or left out of a merged table)
// gives null, and callers then skip the entry.
StandingRow* rowOf(std::vector<StandingRow>& rows, int code) {
    for (StandingRow& row : rows) {
        if (row.playerCode == code)
            return &row;
    }
    return nullptr;
}

// The figures of one played entry; `countLoss` when its rank is the match's last.
void addPlayed(StandingRow& row, LevelStats& levels, const PennantEntry& e, bool countLoss) {
    // The level is clamped to 0..10 so it can index the 11-element LevelStats arrays.
    const int level = std::clamp(e.levelValue(), 0, 10);
    const int homeRuns = CountOrZero(e.homeRuns), strong = CountOrZero(e.strongHits),
              hits = CountOrZero(e.hits), weak = CountOrZero(e.weakHits), misses = CountOrZero(e.misses);
    row.games += 1;
    row.winPoints += e.winPoints;
    row.homeRuns += homeRuns;
    row.misses += misses;
    // The row's hits include home runs and strong hits, which is what the batting average uses;
    // hitsOnly keeps the plain hits apart.
    row.hits += homeRuns + strong + hits;
    row.strongHits += strong;
    row.hitsOnly += hits;
    row.weakHits += weak;
    row.runsBattedIn += e.score;
    row.levelSum += level;
    // The same entry field counts as chance points in a played entry, but as redraws left in a
    // roster entry (match 0).
    row.chancePoints += e.redrawsOrChance;
    const auto l = static_cast<std::size_t>(level);
    levels.games[l] += 1;
    levels.homeRuns[l] += homeRuns;
    levels.strongHits[l] += strong;
    levels.hits[l] += hits;
    levels.weakHits[l] += weak;
    levels.misses[l] += misses;
    levels.rankSum[l] += e.rankValue();
    levels.runsBattedIn[l] += e.score;
    levels.chancePoints[l] += e.redrawsOrChance;
    // Only the rank '1' entry of a match takes the win. The loss is decided by the caller, because
    // the last rank is found differently in normal and merged files.
    if (e.rank == '1') {
        row.wins += 1;
        levels.wins[l] += 1;
    }
    if (countLoss) {
        row.losses += 1;
        levels.losses[l] += 1;
    }
}

void loadPennantRows(const LoadedPennant& pennant, Standings& standings) {
    const int p = pennant.state.participants;
    // This is the rank character of last place among p participants; an entry with this rank takes
    // the loss.
    const char lastRank = CountChar(p);
    // The roster fills slots 2..p+1, and each match then takes p slots. For example, with p = 4
    // and 3 matches, the last slot is 4 × 4 + 1 = 17, so slots 2..17 hold 4 roster entries and 12
    // match entries.
    const int lastSlot = (pennant.state.header.matchCount + 1) * p + 1;
    // The scan also stops at the first slot the image lacks, so a partly written file is read up
    // to its end.
    for (int slot = 2; slot <= lastSlot && pennant.image.hasEntry(slot); ++slot) {
        const PennantEntry e = pennant.image.entry(slot);
        StandingRow* row = rowOf(standings.rows, e.playerCode);
        if (row == nullptr)
            continue;
        // Roster entries only carry the redraws left. Unplayed match entries add nothing.
        if (e.matchNumber == 0)
            row->redrawsLeft += e.redrawsOrChance;
        else if (e.isPlayed())
            addPlayed(*row, standings.levels[e.playerCode], e, e.rank == lastRank);
    }
}

// A merged statistics file: runs of entries with the same match number are matches; the last
// ranked played entry of each run takes the loss.
void loadMergedRows(const std::vector<PennantEntry>& entries, Standings& standings) {
    // The entry count serves as the "no loser" mark, because it is never a valid index.
    std::size_t loser = entries.size();  // none yet
    // Starting at -1 makes the first entry always open a new run.
    int runMatch = -1;
    auto closeRun = [&]() {
        // The loss is given only for runs of a real match (number above 0) that had a played,
        // dated entry. If the loser's player has no row, nobody takes that loss.
        if (runMatch > 0 && loser < entries.size()) {
            const PennantEntry& e = entries[loser];
            if (StandingRow* row = rowOf(standings.rows, e.playerCode)) {
                row->losses += 1;
                standings.levels[e.playerCode]
                    .losses[static_cast<std::size_t>(std::clamp(e.levelValue(), 0, 10))] += 1;
            }
        }
        // Resetting the loser here keeps it from carrying into the next run.
        loser = entries.size();
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PennantEntry& e = entries[i];
        // Only a change of number closes a run. The same match number appearing again later, after
        // other numbers, counts as a separate match.
        if (e.matchNumber != runMatch) {
            closeRun();
            runMatch = e.matchNumber;
        }
        StandingRow* row = rowOf(standings.rows, e.playerCode);
        if (e.matchNumber == 0) {
            if (row != nullptr)
                row->redrawsLeft += e.redrawsOrChance;
            continue;
        }
        // Entries without a date, or not yet played, neither count as games nor compete for the
        // loss.
        if (e.date == kNoDate || !e.isPlayed())
            continue;
        // The highest rank value becomes the loser, and on a tie the earlier entry stays. For
        // example, ranks 1, 3, 2 make the rank-3 entry the loser.
        if (loser == entries.size() || e.rankValue() > entries[loser].rankValue())
            loser = i;
        // The loss is passed as false here, because it is counted once when the run closes.
        if (row != nullptr)
            addPlayed(*row, standings.levels[e.playerCode], e, false);
    }
    closeRun();
}

// These are the eligibility rules of one title. When a "needs games" flag is false, the value must
// be non-zero instead. needsSplit limits the title to headers with levelSplit '1'.
struct Figure {
    bool holderNeedsGames;  // else the value must not be 0
    bool bottomNeedsGames;
    bool needsSplit;
};

// Wins, losses, home runs and average need games on both ends. Runs batted in needs a non-zero
// value for its holder but games for its bottom. Average level needs a non-zero value and the
// level split. Every other kind needs a non-zero value on both ends.
Figure figureRule(TitleKind kind) {
    switch (kind) {
        case TitleKind::Wins:
        case TitleKind::Losses:
        case TitleKind::HomeRuns:
        case TitleKind::Average:
            return {true, true, false};
        case TitleKind::RunsBattedIn:
            return {false, true, false};
        case TitleKind::AverageLevel:
            return {false, false, true};
        default:
            return {false, false, false};
    }
}

// The two averages are compared by their rounded values, so rows that round alike tie for a title.
std::int64_t figureOf(const StandingRow& row, TitleKind kind) {
    switch (kind) {
        case TitleKind::Wins:
            return row.wins;
        case TitleKind::Losses:
            return row.losses;
        case TitleKind::HomeRuns:
            return row.homeRuns;
        case TitleKind::Average:
            return row.averageThousandths();
        case TitleKind::RunsBattedIn:
            return row.runsBattedIn;
        case TitleKind::Misses:
            return row.misses;
        case TitleKind::AverageLevel:
            return row.averageLevelHundredths();
        case TitleKind::ChancePoints:
            return row.chancePoints;
        case TitleKind::StrongHits:
            return row.strongHits;
        case TitleKind::HitsOnly:
            return row.hitsOnly;
        case TitleKind::WeakHits:
            return row.weakHits;
        case TitleKind::Redraws:
            return row.redrawsLeft;
    }
    return 0;
}

// Batting averages compared exactly: a/(10·ga) > b/(10·gb) without rounding.
int compareAverage(const StandingRow& a, const StandingRow& b) {
    // Cross-multiplying cancels the factor 10: the test is a.hits × b.games against b.hits ×
    // a.games. For example, 7 hits in 2 games against 10 in 3 gives 21 against 20, so a ranks
    // higher. A row without games counts as 0, and the 64-bit products keep large counts from
    // overflowing.
    const std::int64_t left =
        a.games == 0 ? 0 : static_cast<std::int64_t>(a.hits) * (b.games == 0 ? 1 : b.games);
    const std::int64_t right =
        b.games == 0 ? 0 : static_cast<std::int64_t>(b.hits) * (a.games == 0 ? 1 : a.games);
    return left < right ? -1 : (left > right ? 1 : 0);
}

}  // namespace

Standings LoadPennantStandings(const LoadedPennant& pennant, const PlayerDirectory& players) {
    Standings standings;
    const PennantState& state = pennant.state;
    // A normal file takes its rows, and their roster order, from the roster slots.
    if (!state.isMerged()) {
        standings.participants = state.participants;
        for (int i = 0; i < state.participants; ++i) {
            const PennantEntry roster = pennant.image.entry(RosterSlot(i));
            StandingRow row;
            row.playerCode = roster.playerCode;
            row.rosterPosition = i;
            row.rosterHandicap = roster.handicap;
            row.name = players.nameOf(roster.playerCode);
            standings.rows.push_back(row);
            // This creates an empty LevelStats entry so that every row has one, even with no
            // games.
            standings.levels[row.playerCode];
        }
        loadPennantRows(pennant, standings);
    } else {
        // A merged file has no roster, so participants are the distinct codes in order of first
        // appearance.
        const std::vector<PennantEntry> entries = pennant.image.entries();
        std::vector<int> codes;
        for (const PennantEntry& e : entries) {
            if (std::find(codes.begin(), codes.end(), e.playerCode) == codes.end())
                codes.push_back(e.playerCode);
        }
        // Only the first kMaxParticipants codes get rows. Entries of the others are skipped during
        // accumulation, and the number left out is reported.
        const int shown = std::min<int>(static_cast<int>(codes.size()), kMaxParticipants);
        standings.participants = shown;
        standings.playersLeftOut = static_cast<int>(codes.size()) - shown;
        for (int i = 0; i < shown; ++i) {
            StandingRow row;
            row.playerCode = codes[static_cast<std::size_t>(i)];
            row.rosterPosition = i;
            row.name = players.nameOf(row.playerCode);
            const auto handicap = players.handicaps.find(row.playerCode);
            // A player missing from the directory gets a handicap of 0.
            row.rosterHandicap = handicap == players.handicaps.end() ? 0 : handicap->second;
            standings.rows.push_back(row);
            standings.levels[row.playerCode];
        }
        loadMergedRows(entries, standings);
    }
    // Titles come before the sort, because the sort total may include title points.
    ComputeTitles(standings.rows, state);
    SortStandings(standings.rows, state.header.titlePointsOn == '1');
    return standings;
}

void ComputeTitles(std::vector<StandingRow>& rows, const PennantState& state) {
    // Clearing first lets this run again on the same rows without adding title points twice.
    for (StandingRow& row : rows)
        row.title = TitleRow{};
    if (rows.empty())
        return;
    const bool split = state.header.levelSplit == '1';
    for (int k = 0; k < kTitleKinds; ++k) {
        const auto kind = static_cast<TitleKind>(k);
        const Figure rule = figureRule(kind);
        // The extremes are taken over every row, including rows that the rule later makes
        // ineligible.
        std::int64_t highest = std::numeric_limits<std::int64_t>::min();
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        for (const StandingRow& row : rows) {
            highest = std::max(highest, figureOf(row, kind));
            lowest = std::min(lowest, figureOf(row, kind));
        }
        // The header keeps its flags in TitleFlag order, so the kind is mapped before indexing.
        const bool flagged = state.header.titleFlags[static_cast<std::size_t>(FlagOf(kind))] == '1';
        for (StandingRow& row : rows) {
            const std::int64_t value = figureOf(row, kind);
            const bool holderMet =
                (rule.holderNeedsGames ? row.games > 0 : value != 0) && (!rule.needsSplit || split);
            const bool bottomMet =
                (rule.bottomNeedsGames ? row.games > 0 : value != 0) && (!rule.needsSplit || split);
            int& title = row.title.states[static_cast<std::size_t>(k)];
            // Every row tied at the highest value becomes a holder and, when the title is flagged,
            // gets the points; bottoms get no points. The holder test comes first, so when all
            // values are equal no eligible row is a bottom. For example, values 3, 3, 1 give two
            // holders and one bottom.
            if (value == highest && holderMet) {
                title = 1;
                if (flagged)
                    row.title.titlePoints += state.titlePointValue;
            } else if (value == lowest && bottomMet) {
                title = -1;
            }
        }
    }
}

void SortStandings(std::vector<StandingRow>& rows, bool titlePointsOn) {
    // The stable sort keeps rows that tie on every key in their roster order. The keys are, in
    // order: total, win points, wins, fewer losses, home runs, exact batting average, and runs
    // batted in.
    std::stable_sort(rows.begin(), rows.end(), [titlePointsOn](const StandingRow& b, const StandingRow& a) {
        // True when b belongs above a.
        if (b.total(titlePointsOn) != a.total(titlePointsOn))
            return b.total(titlePointsOn) > a.total(titlePointsOn);
        if (b.winPoints != a.winPoints)
            return b.winPoints > a.winPoints;
        if (b.wins != a.wins)
            return b.wins > a.wins;
        if (b.losses != a.losses)
            return b.losses < a.losses;
        if (b.homeRuns != a.homeRuns)
            return b.homeRuns > a.homeRuns;
        if (const int average = compareAverage(b, a); average != 0)
            return average > 0;
        return b.runsBattedIn > a.runsBattedIn;
    });
}

int CountCompleteMatches(const LoadedPennant& pennant) {
    const int p = pennant.state.participants;
    // A merged file, or a file with no participants, has no slot layout to scan, so the header's
    // count of started matches is used.
    if (pennant.state.isMerged() || p == 0)
        return pennant.state.header.matchesStarted;
    int complete = 0;
    // Groups of p slots start right after the roster (slot p + 2), and the loop continues while a
    // group's last slot exists. For example, with p = 4 the groups are slots 6..9, 10..13, and so
    // on. A partly played group is not counted but does not stop the scan.
    for (int first = p + 2; pennant.image.hasEntry(first + p - 1); first += p) {
        bool all = true;
        for (int slot = first; slot < first + p; ++slot)
            all = all && pennant.image.entry(slot).isPlayed();
        complete += all ? 1 : 0;
    }
    return complete;
}

bool IsPennantOver(const LoadedPennant& pennant) {
    const PennantHeader& h = pennant.state.header;
    // While matches remain to be started, the pennant cannot be over.
    if (h.matchesStarted != h.matchCount)
        return false;
    // A merged statistics file holds finished pennants only: it is over as it stands.
    if (pennant.state.isMerged())
        return true;
    const int p = pennant.state.participants;
    // Every entry from the first slot of match 1 to the last slot of the last started match must
    // be played.
    for (int slot = MatchSlot(1, p, 0); slot <= MatchSlot(h.matchesStarted, p, p - 1); ++slot) {
        if (!pennant.image.entry(slot).isPlayed())
            return false;
    }
    return true;
}

std::optional<std::vector<int>> NextMatchCorrections(const PennantOverview& overview,
                                                     const PennantState& state) {
    // No percentages are given when there is no next match, for a merged file, or when corrections
    // are off.
    if (!overview.nextMatchButton || state.isMerged() || !CorrectionsActive(state))
        return std::nullopt;
    std::vector<int> winPoints;
    // The win points are taken in table order, so each percentage lines up with its standings row.
    for (const StandingRow& row : overview.standings.rows)
        winPoints.push_back(row.winPoints);
    return CorrectionPercents(winPoints, overview.completeMatches, state.header.correctionWidth);
}

PennantOverview BuildOverview(const LoadedPennant& pennant, const PlayerDirectory& players) {
    PennantOverview o;
    const PennantHeader& h = pennant.state.header;
    o.merged = pennant.state.isMerged();
    o.matchCount = h.matchCount;
    o.matchesStarted = h.matchesStarted;
    o.completeMatches = CountCompleteMatches(pennant);
    o.titlePointValue = pennant.state.titlePointValue;
    o.resultsEnabled = h.matchesStarted > 0;
    // Skipped matches exist when some started match is not yet complete.
    o.skippedEnabled = h.matchesStarted != o.completeMatches;
    // The caption names the next match. For example, with 2 matches started it reads "第3試合を開始".
    if (h.matchesStarted != h.matchCount)
        o.nextMatchButton = "第" + std::to_string(h.matchesStarted + 1) + "試合を開始";
    o.standings = LoadPennantStandings(pennant, players);
    o.participants = o.standings.participants;
    o.over = IsPennantOver(pennant);
    // A finished pennant hides the skipped-match controls and shows the handicap button. The
    // champion is the top row after sorting.
    if (o.over) {
        o.skippedShown = false;
        o.skippedEnabled = false;
        o.handicapShown = true;
        if (!o.standings.rows.empty())
            o.champion = o.standings.rows.front().name + "さんの優勝です";
    }
    return o;
}

}  // namespace zephron::pennant
