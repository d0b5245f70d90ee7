/*
 * Chooses and opens the ranking store from two environment settings. A non-empty PostgreSQL
 * connection string wins; otherwise the SQLite file is used. Any failure gives null and, when
 * asked for, a reason.
 */
#include "open_ranking_store.h"

#include <cstdlib>

#include "postgres_ranking_store.h"
#include "sqlite_ranking_store.h"

namespace zephron::server {
namespace {

std::string environment(const char* name) {
    // An unset variable reads as empty, the same as one set to "".
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

StoreSettings StoreSettingsFromEnvironment() {
    return {environment("ZEPHRON_RANKING_DB"), environment("ZEPHRON_RANKING_PG")};
}

std::unique_ptr<RankingStore> OpenRankingStore(const StoreSettings& settings, std::string* why) {
    // The reason is written only when the caller passed a place for it.
    const auto fail = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return nullptr;
    };
    // Checked first, so when both are set the SQLite file is ignored.
    if (!settings.postgres.empty()) {
        auto store = std::make_unique<PostgresRankingStore>(settings.postgres);
        if (!store->ok())
            return fail("the PostgreSQL ranking cannot be opened: " + store->lastError());
        return store;
    }
    if (settings.sqliteFile.empty())
        return fail("no ranking is set (ZEPHRON_RANKING_DB or ZEPHRON_RANKING_PG)");
    auto store = std::make_unique<SqliteRankingStore>(settings.sqliteFile);
    // The reason names the file rather than passing on the store's own error.
    if (!store->ok())
        return fail("the ranking file cannot be opened: " + settings.sqliteFile);
    return store;
}

}  // namespace zephron::server
