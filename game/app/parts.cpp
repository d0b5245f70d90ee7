#include "app/parts.h"

#include "internet/ui/internet_part.h"
#include "internet/ui/menu_actions.h"
#include "network/ui/menu_actions.h"
#include "network/ui/network_part.h"
#include "pennant/ui/menu_actions.h"
#include "pennant/ui/pennant_part.h"
#include "pitchers/ui/menu_actions.h"
#include "pitchers/ui/pitchers_part.h"
#include "players/ui/menu_actions.h"
#include "players/ui/players_part.h"
#include "records/ui/menu_actions.h"
#include "records/ui/records_part.h"

namespace zephron::app {

std::vector<ui::MenuAction> AllMenuActions() {
    std::vector<ui::MenuAction> all;
    for (const auto describe : {&players::MenuActions, &records::MenuActions, &network::MenuActions,
                                &pitchers::MenuActions, &pennant::MenuActions, &internet::MenuActions}) {
        for (ui::MenuAction& a : describe())
            all.push_back(std::move(a));
    }
    return all;
}

void RegisterMenuEntries(ui::MainWindow& window) {
    for (const ui::MenuAction& a : AllMenuActions())
        window.registerAction(a);
}

// One line a part. The players come first: they are the batter. The end of a game runs the
// parts' steps by their stage (kit/end_of_game_stage.h), whatever this order is.
std::vector<std::shared_ptr<void>> WireParts(ui::AppParts& parts) {
    RegisterMenuEntries(parts.window);
    std::vector<std::shared_ptr<void>> wired;
    for (ui::PartWiring wire : {
             &players::WirePlayersAndRankings,
             &records::WirePersonalRecords,
             &network::WireNetworkMatch,
             &pitchers::WireOriginalPitchers,
             &pennant::WirePennantLeague,
             &internet::WireInternet,
         })
        wired.push_back(wire(parts));
    return wired;
}

}  // namespace zephron::app
