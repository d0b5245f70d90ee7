// RefreshPennantMain: the header read again (with its write-back), the overview built, and the
// roster's title points stored when they changed.
#pragma once

#include "pennant/model/pennant_store.h"
#include "pennant/model/standings.h"

namespace zephron::pennant {

struct RefreshResult {
    Outcome outcome;
    PennantOverview overview;
};
RefreshResult RefreshPennantMain(PennantStore& store, const PlayerDirectory& players);

}  // namespace zephron::pennant
