/*
 * Builds the per-player statistics view. TotalsAt sums a player's counters for one level, or for
 * levels 1-10 together. Columns holds each column's formula, decimals and direction, and Shown
 * formats a value. KojinFor fills 11 rows of 16 cells and colours a cell blue or red when it
 * equals the best or worst value among participants who played at that level. It then adds the
 * held title labels, the crown and the correction text.
 */
#include "pennant/model/kojin_table.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace zephron::pennant {
namespace {

// The label text of each title, in the setup window's (flag) order.
const char* const kTitleLabels[kTitleKinds] = {"勝ち数王", "負け数王",   "ホームラン王", "打 率 王",
                                               "打 点 王", "強 打 王",   "ヒット王",     "ヘボピー王",
                                               "空振り王", "ﾁｬﾝｽ打点王", "平均レベル王", "再抽選王"};

// Doubles, so the ratio columns divide without integer truncation.
struct Totals {
    double games = 0, wins = 0, losses = 0, homeRuns = 0, strong = 0, hits = 0, weak = 0, misses = 0,
           rankSum = 0, runs = 0, chance = 0;
};

// Level 0 means the total row and sums indices 1 to 10; any other level sums only its own index,
// so index 0 of each array is not read here.
Totals TotalsAt(const LevelStats& s, int level) {
    Totals t;
    const int first = level == 0 ? 1 : level;
    const int last = level == 0 ? 10 : level;
    for (int l = first; l <= last; ++l) {
        const auto i = static_cast<std::size_t>(l);
        t.games += s.games[i];
        t.wins += s.wins[i];
        t.losses += s.losses[i];
        t.homeRuns += s.homeRuns[i];
        t.strong += s.strongHits[i];
        t.hits += s.hits[i];
        t.weak += s.weakHits[i];
        t.misses += s.misses[i];
        t.rankSum += s.rankSum[i];
        t.runs += s.runsBattedIn[i];
        t.chance += s.chancePoints[i];
    }
    return t;
}

// Each column's exact value, and the decimals it is shown with.
struct Column {
    std::function<double(const Totals&)> value;
    int decimals;
    // Decides which extreme is the best (blue) and which the worst (red).
    bool higherIsBetter;
};

// Built once, on first use. The ratio formulas divide by games, so callers evaluate them only when
// games is nonzero. For example, 6 wins in 10 games gives 勝率 600. For 打率, 3 home runs, 5 strong
// and 12 hits in 10 games give 20/100*1000 = 200.
const std::array<Column, kKojinColumns>& Columns() {
    static const std::array<Column, kKojinColumns> kColumns{{
        {[](const Totals& t) { return t.games; }, 0, true},
        {[](const Totals& t) { return t.wins; }, 0, true},
        {[](const Totals& t) { return t.losses; }, 0, false},
        {[](const Totals& t) { return t.wins / t.games * 1000; }, 0, true},
        {[](const Totals& t) { return t.losses / t.games * 1000; }, 0, false},
        {[](const Totals& t) { return t.homeRuns; }, 0, true},
        {[](const Totals& t) { return t.homeRuns / t.games; }, 2, true},
        {[](const Totals& t) { return t.strong; }, 0, true},
        {[](const Totals& t) { return t.hits; }, 0, true},
        {[](const Totals& t) { return t.weak; }, 0, false},
        {[](const Totals& t) { return t.misses; }, 0, false},
        {[](const Totals& t) { return t.misses / t.games; }, 2, false},
        {[](const Totals& t) { return (t.homeRuns + t.strong + t.hits) / (t.games * 10) * 1000; }, 0, true},
        {[](const Totals& t) { return t.runs / t.games; }, 0, true},
        {[](const Totals& t) { return t.rankSum / t.games; }, 2, false},
        {[](const Totals& t) { return t.chance / t.games; }, 1, true},
    }};
    return kColumns;
}

// Rounded half up at the shown precision.
std::string Shown(double value, int decimals) {
    // Rounds before printf so that ties go up. For example, 0.25 with one decimal becomes
    // floor(2.5+0.5)/10 = 0.3 and prints "0.3".
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::floor(value * scale + 0.5) / scale;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    return text;
}

}  // namespace

const std::array<const char*, kKojinColumns>& KojinCaptions() {
    static const std::array<const char*, kKojinColumns> kCaptions{
        "試", "勝", "負", "勝率",   "負率", "本",     "平均本", "強",
        "ヒ", "ヘ", "空", "平均空", "打率", "平均点", "平均位", "平均チ"};
    return kCaptions;
}

KojinView KojinFor(const Standings& standings, const PennantHeader& header, int code,
                   std::optional<int> correctionPercent) {
    KojinView view;
    // Rows 0-9 are levels 1-10, and row 10 is the total, which is level 0 for TotalsAt.
    const auto own = standings.levels.find(code);
    // A code with no level statistics uses all-zero counters, so every one of its cells shows
    // "--".
    const LevelStats empty{};
    const LevelStats& mine = own == standings.levels.end() ? empty : own->second;
    for (int r = 0; r < 11; ++r) {
        const int level = r == 10 ? 0 : r + 1;
        const Totals t = TotalsAt(mine, level);
        KojinRow& row = view.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < kKojinColumns; ++c) {
            const Column& column = Columns()[static_cast<std::size_t>(c)];
            TableCell& cell = row[static_cast<std::size_t>(c)];
            // With no games at this level the cell shows "--" and gets no colour; this also keeps
            // the ratio formulas from dividing by zero.
            if (t.games == 0) {
                cell.text = "--";
                continue;
            }
            const double value = column.value(t);
            cell.text = Shown(value, column.decimals);
            // Best and worst among the participants who played at this level.
            std::optional<double> best, worst;
            // Compared against every participant in standings.rows, including this one, with their
            // totals summed again for each cell.
            for (const StandingRow& other : standings.rows) {
                const auto stats = standings.levels.find(other.playerCode);
                if (stats == standings.levels.end())
                    continue;
                const Totals o = TotalsAt(stats->second, level);
                if (o.games == 0)
                    continue;
                const double v = column.value(o);
                const bool better = !best || (column.higherIsBetter ? v > *best : v < *best);
                const bool worse = !worst || (column.higherIsBetter ? v < *worst : v > *worst);
                if (better)
                    best = v;
                if (worse)
                    worst = v;
            }
            // A cell is coloured only when participants differ. Equality is tested on the
            // unrounded values, so two values that display the same may still colour differently.
            // A value that is both best and worst cannot occur here, and a tie for best is blue.
            if (best && worst && *best != *worst) {
                if (value == *best)
                    cell.colour = CellColour::Blue;
                else if (value == *worst)
                    cell.colour = CellColour::Red;
            }
        }
    }

    const StandingRow* me = nullptr;
    // If the code appears more than once, the last matching row is used.
    for (const StandingRow& row : standings.rows) {
        if (row.playerCode == code)
            me = &row;
    }
    // Titles and crowns are listed only when title points are on and the player has a standing
    // row.
    if (me != nullptr && header.titlePointsOn == '1') {
        // held is indexed by flag, not by kind. Each kind is mapped through FlagOf, so the labels
        // come out in the setup window's order. A title counts only when its flag is enabled in
        // the header and its state is 1.
        std::array<bool, kTitleKinds> held{};
        for (int k = 0; k < kTitleKinds; ++k) {
            const auto kind = static_cast<TitleKind>(k);
            const auto flag = static_cast<std::size_t>(FlagOf(kind));
            held[flag] = header.titleFlags[flag] == '1' && me->title.state(kind) == 1;
        }
        for (int f = 0; f < kTitleKinds; ++f) {
            if (held[static_cast<std::size_t>(f)])
                view.titles.push_back(kTitleLabels[f]);
        }
        const auto has = [&held](TitleFlag f) { return held[static_cast<std::size_t>(f)]; };
        // The positive crown is checked first, so a player holding both sets of titles gets only 三
        // 冠 王.
        if (has(TitleFlag::HomeRuns) && has(TitleFlag::RunsBattedIn) && has(TitleFlag::Average)) {
            view.crown = "三 冠 王";
            view.crownIsPositive = true;
        } else if (has(TitleFlag::Losses) && has(TitleFlag::AverageLevel) && has(TitleFlag::Misses)) {
            view.crown = "負の三冠王";
        }
    }
    // Without a percentage, the default "------" stays.
    if (correctionPercent)
        view.correction = std::to_string(*correctionPercent) + "%";
    return view;
}

}  // namespace zephron::pennant
