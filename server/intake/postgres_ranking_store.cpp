#include "postgres_ranking_store.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "ranked_rows.h"

namespace zephron::server {
namespace {

// Two hosts starting at once must not both create the table: the first takes this lock.
constexpr const char* kSchema = R"sql(
SET client_min_messages TO warning;
BEGIN;
SELECT pg_advisory_xact_lock(20261214);
CREATE TABLE IF NOT EXISTS submissions (
  id        bigserial PRIMARY KEY,
  user_id   text      NOT NULL,
  level     integer   NOT NULL,
  serial    integer   NOT NULL,
  score     integer   NOT NULL,
  name      text      NOT NULL,
  message   text      NOT NULL,
  game_date integer   NOT NULL,
  received  timestamptz NOT NULL DEFAULT now(),
  replay    bytea     NOT NULL,
  game_key  bytea     NOT NULL UNIQUE,
  UNIQUE (user_id, level, serial)
);
CREATE INDEX IF NOT EXISTS by_level_score ON submissions (level, score DESC, id);
COMMIT;
)sql";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Parameters of one statement: numbers and texts go as text, replays and keys as binary.
class Params {
  public:
    Params& add(const std::string& text) {
        kept_.push_back(text);
        return push(kept_.back(), 0);
    }
    Params& add(int number) { return add(std::to_string(number)); }
    Params& add(const core::Bytes& bytes) {
        kept_.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return push(kept_.back(), 1);
    }
    Result run(PGconn* conn, const char* sql) const {
        return Result(PQexecParams(conn, sql, static_cast<int>(values_.size()), nullptr, values_.data(),
                                   lengths_.data(), formats_.data(), 0),
                      &PQclear);
    }

  private:
    Params& push(const std::string& kept, int format) {
        values_.push_back(kept.data());
        lengths_.push_back(static_cast<int>(kept.size()));
        formats_.push_back(format);
        return *this;
    }
    std::deque<std::string> kept_;  // a deque keeps each value where the pointers point
    std::vector<const char*> values_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

bool isOk(const Result& r, ExecStatusType wanted) {
    return r && PQresultStatus(r.get()) == wanted;
}

int intAt(const Result& r, int row, int column) {
    return std::atoi(PQgetvalue(r.get(), row, column));
}

std::string textAt(const Result& r, int row, int column) {
    return std::string(PQgetvalue(r.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(r.get(), row, column)));
}

constexpr const char* kStanding =
    "SELECT score, (SELECT 1 + count(*) FROM submissions o WHERE o.level = s.level AND o.score > s.score), "
    "(SELECT count(*) FROM submissions o WHERE o.level = s.level) "
    "FROM submissions s WHERE user_id = $1 AND level = $2::integer AND serial = $3::integer";

}  // namespace

PostgresRankingStore::PostgresRankingStore(std::string connection) : connection_(std::move(connection)) {
    conn_ = PQconnectdb(connection_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK)
        return;
    const Result schema(PQexec(conn_, kSchema), &PQclear);
    ready_ = isOk(schema, PGRES_COMMAND_OK);
}

PostgresRankingStore::~PostgresRankingStore() {
    PQfinish(conn_);
}

std::string PostgresRankingStore::lastError() const {
    return conn_ ? PQerrorMessage(conn_) : "no connection";
}

bool PostgresRankingStore::connected() {
    if (!ready_)
        return false;
    // A resident intake outlives a restart of the database: the lost connection is made again.
    if (PQstatus(conn_) != CONNECTION_OK)
        PQreset(conn_);
    return PQstatus(conn_) == CONNECTION_OK;
}

StoreResult PostgresRankingStore::add(const RankingSubmission& s) {
    StoreResult result;
    if (!connected())
        return result;
    // ON CONFLICT waits for a host adding the same serial or game at this moment, then gives way.
    const Result inserted =
        Params()
            .add(s.userId)
            .add(s.level)
            .add(s.serial)
            .add(s.score)
            .add(s.name)
            .add(s.message)
            .add(s.gameDate)
            .add(s.replay)
            .add(s.gameKey)
            .run(conn_,
                 "INSERT INTO submissions (user_id, level, serial, score, name, message, game_date, replay, "
                 "game_key) VALUES ($1, $2::integer, $3::integer, $4::integer, $5, $6, $7::integer, $8, $9) "
                 "ON CONFLICT DO NOTHING RETURNING id");
    if (!isOk(inserted, PGRES_TUPLES_OK))
        return result;
    if (PQntuples(inserted.get()) == 0) {
        const Result other = Params().add(s.userId).add(s.level).add(s.serial).run(conn_, kStanding);
        if (!isOk(other, PGRES_TUPLES_OK))
            return result;
        result.outcome = PQntuples(other.get()) > 0 ? StoreOutcome::SerialUsed : StoreOutcome::SameGame;
        return result;
    }
    const Result now = Params().add(s.userId).add(s.level).add(s.serial).run(conn_, kStanding);
    if (isOk(now, PGRES_TUPLES_OK) && PQntuples(now.get()) == 1) {
        result.rank = intAt(now, 0, 1);
        result.entries = intAt(now, 0, 2);
    }
    // The game is stored even if its rank could not be read back; the answer says so by rank 0.
    result.outcome = StoreOutcome::Added;
    return result;
}

std::optional<Standing> PostgresRankingStore::standing(const std::string& userId, int level, int serial) {
    if (!connected())
        return std::nullopt;
    const Result r = Params().add(userId).add(level).add(serial).run(conn_, kStanding);
    if (!isOk(r, PGRES_TUPLES_OK) || PQntuples(r.get()) != 1)
        return std::nullopt;
    return Standing{intAt(r, 0, 0), intAt(r, 0, 1), intAt(r, 0, 2)};
}

std::optional<LevelList> PostgresRankingStore::best(int level, int count) {
    if (!connected())
        return std::nullopt;
    // The window's count is taken before LIMIT: every game of the level, in the same snapshot.
    const Result r = Params().add(level).add(count).run(
        conn_,
        "SELECT name, message, score, game_date, count(*) OVER () FROM submissions WHERE level = $1::integer "
        "ORDER BY score DESC, id LIMIT $2::integer");
    if (!isOk(r, PGRES_TUPLES_OK))
        return std::nullopt;
    LevelList list;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        list.rows.push_back(
            RankedEntry{0, textAt(r, row, 0), textAt(r, row, 1), intAt(r, row, 2), intAt(r, row, 3)});
        list.entries = intAt(r, row, 4);
    }
    AssignSharedRanks(list.rows);
    return list;
}

}  // namespace zephron::server
