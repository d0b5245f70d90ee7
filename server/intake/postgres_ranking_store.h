// The ranking in a PostgreSQL database that several intake hosts share. Each addition is one
// statement whose unique keys settle a race between two hosts; ranks and pages are read from
// the same table, so every host sees every host's games at once.
#pragma once

#include <string>

#include "ranking_store.h"

struct pg_conn;

namespace zephron::server {

class PostgresRankingStore final : public RankingStore {
  public:
    // `connection` is a libpq connection string ("host=… port=… dbname=… user=… passfile=…").
    // The connection is made at once and made again when it was lost; ok() is false when the
    // first one failed or the table could not be made.
    explicit PostgresRankingStore(std::string connection);
    ~PostgresRankingStore() override;
    PostgresRankingStore(const PostgresRankingStore&) = delete;
    PostgresRankingStore& operator=(const PostgresRankingStore&) = delete;

    bool ok() const { return ready_; }
    // libpq's reason for the last failure (never holds the password).
    std::string lastError() const;

    StoreResult add(const RankingSubmission& submission) override;
    std::optional<Standing> standing(const std::string& userId, int level, int serial) override;
    std::optional<LevelList> levelPage(int level, int offset, int count) override;
    std::optional<RankedGame> game(int id) override;
    std::optional<std::vector<RankedEntry>> playerGames(int playerKey) override;

  private:
    bool connected();
    std::string connection_;
    pg_conn* conn_ = nullptr;
    bool ready_ = false;
};

}  // namespace zephron::server
