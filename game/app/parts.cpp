#include "app/parts.h"

#include "internet/ui/internet_part.h"
#include "network/ui/network_part.h"
#include "pennant/ui/pennant_part.h"
#include "pitchers/ui/pitchers_part.h"
#include "players/ui/players_part.h"
#include "records/ui/records_part.h"

namespace zephron::app {

// One line a part. The players come first: they are the batter. The end of a game runs the
// parts' steps by their stage (kit/end_of_game_stage.h), whatever this order is.
std::vector<std::shared_ptr<void>> WireParts(ui::AppParts& parts) {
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
