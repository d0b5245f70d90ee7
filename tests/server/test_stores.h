// The two stores the store cases run against: the embedded SQLite file, and a real PostgreSQL
// server the test process starts once (postgres_server.h) with a fresh database per case.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "postgres_ranking_store.h"
#include "postgres_server.h"
#include "sqlite_ranking_store.h"

namespace zephron::server::test {

enum class StoreKind { Sqlite, Postgres };

// One PostgreSQL server for every case of the process, stopped when the process ends.
inline PostgresServer& sharedPostgres() {
    static PostgresServer server;
    return server;
}

// A new empty store of that kind (the SQLite one in `sqliteFile`); `connection` gets the
// PostgreSQL database's connection string. None when it could not be opened; `skip` then says
// why when the case is to be skipped rather than failed (no PostgreSQL server here).
inline std::unique_ptr<RankingStore> OpenTestStore(StoreKind kind, const std::string& sqliteFile,
                                                   std::string& connection, std::string& skip) {
    if (kind == StoreKind::Sqlite) {
        auto sqlite = std::make_unique<SqliteRankingStore>(sqliteFile);
        EXPECT_TRUE(sqlite->ok());
        return sqlite->ok() ? std::move(sqlite) : nullptr;
    }
    PostgresServer& server = sharedPostgres();
    if (!server.running()) {
        skip = "no PostgreSQL server for the test: " + server.whyNot();
        return nullptr;
    }
    static int databases = 0;
    connection = server.freshDatabase("store_" + std::to_string(++databases));
    EXPECT_FALSE(connection.empty());
    auto postgres = std::make_unique<PostgresRankingStore>(connection);
    EXPECT_TRUE(postgres->ok()) << postgres->lastError();
    return postgres->ok() ? std::move(postgres) : nullptr;
}

// The SQLite cases run one process each, as every test here; the PostgreSQL cases all run in
// one process (ZEPHRON_STORE_TESTS=postgres, registered in CMakeLists.txt) that starts one
// server for all of them.
inline std::vector<StoreKind> StoresToTest() {
    const char* which = std::getenv("ZEPHRON_STORE_TESTS");
    return which && std::string(which) == "postgres" ? std::vector<StoreKind>{StoreKind::Postgres}
                                                     : std::vector<StoreKind>{StoreKind::Sqlite};
}

inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& kind) {
    return kind.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace zephron::server::test
