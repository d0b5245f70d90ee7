// The store the server's settings choose: PostgreSQL when a connection is given, otherwise the
// SQLite file. The settings come from the web server's environment, never from a request.
#pragma once

#include <memory>
#include <string>

#include "ranking_store.h"

namespace zephron::server {

struct StoreSettings {
    std::string sqliteFile;  // ZEPHRON_RANKING_DB
    std::string postgres;    // ZEPHRON_RANKING_PG: a libpq connection string; wins when set
};

StoreSettings StoreSettingsFromEnvironment();

// The opened store, or null with `why` saying what failed (without any password).
std::unique_ptr<RankingStore> OpenRankingStore(const StoreSettings& settings, std::string* why = nullptr);

}  // namespace zephron::server
