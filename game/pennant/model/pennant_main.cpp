/*
 * Refreshes the pennant main window's data: the header is loaded through the store, the whole file
 * is read, the overview is built, and the roster's title points are written back only when at
 * least one of them differs.
 */
#include "pennant/model/pennant_main.h"

namespace zephron::pennant {

RefreshResult RefreshPennantMain(PennantStore& store, const PlayerDirectory& players) {
    RefreshResult result;
    PennantState state;
    result.outcome = store.LoadPennantHeader(state);
    // A failed header load returns at once, with the overview left default.
    if (!result.outcome)
        return result;
    PennantLoad load = store.Read();
    if (load.error) {
        result.outcome = Outcome{load.error};
        return result;
    }
    result.overview = BuildOverview(*load.pennant, players);
    // The roster keeps each participant's title points; a merged file has no roster of its own.
    if (!state.isMerged()) {
        std::vector<std::pair<int, int>> points;
        bool changed = false;
        for (const StandingRow& row : result.overview.standings.rows) {
            points.emplace_back(row.playerCode, row.title.titlePoints);
            // Compared against the roster slot at the row's roster position; once any row differs,
            // every row's points are stored together.
            changed = changed || load.pennant->image.entry(RosterSlot(row.rosterPosition)).titlePoints !=
                                     row.title.titlePoints;
        }
        if (changed)
            result.outcome = store.StoreTitlePoints(points);
    }
    return result;
}

}  // namespace zephron::pennant
