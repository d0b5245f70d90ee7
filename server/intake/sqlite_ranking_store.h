// The ranking in one SQLite file, written in WAL mode: each addition is one IMMEDIATE
// transaction, so processes that add at once wait for each other instead of losing a game.
#pragma once

#include <memory>
#include <string>

#include "ranking_store.h"

struct sqlite3;

namespace zephron::server {

class SqliteRankingStore final : public RankingStore {
  public:
    // Opens (creating it when missing) the database file; ok() is false when that failed.
    explicit SqliteRankingStore(const std::string& path);
    ~SqliteRankingStore() override;
    SqliteRankingStore(const SqliteRankingStore&) = delete;
    SqliteRankingStore& operator=(const SqliteRankingStore&) = delete;

    bool ok() const { return db_ != nullptr; }

    StoreResult add(const RankingSubmission& submission) override;
    std::optional<Standing> standing(const std::string& userId, int level, int serial) override;
    std::optional<LevelList> levelPage(int level, int offset, int count) override;
    std::optional<RankedGame> game(int id) override;
    std::optional<std::vector<RankedEntry>> playerGames(int playerKey) override;

  private:
    bool exec(const char* sql);
    bool serialUsed(const std::string& userId, int level, int serial);
    int rankOf(int level, int score);
    int entriesOf(int level);
    sqlite3* db_ = nullptr;
};

}  // namespace zephron::server
