/*
 * Keeps the ranking in one PostgreSQL table through libpq. The constructor connects and creates
 * the table and its indexes under an advisory lock, and every later call first goes through
 * connected(), which reconnects a lost link. Statements are sent through Params, which keeps each
 * value alive until the call. Rows come back as text and are read with intAt, textAt and bytesAt.
 * Ranks are not stored: each query counts the higher scores, so every read reflects the table at
 * that moment.
 */
#include "postgres_ranking_store.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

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
CREATE INDEX IF NOT EXISTS by_user ON submissions (user_id, id);
COMMIT;
)sql";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Parameters of one statement: numbers and texts go as text, replays and keys as binary.
class Params {
  public:
    // The text is copied into kept_ and the pointer is taken from that copy, so the caller's
    // string may go away before run.
    Params& add(const std::string& text) {
        kept_.push_back(text);
        return push(kept_.back(), 0);
    }
    // Numbers travel as decimal text; the SQL casts them back with ::integer or ::bigint.
    Params& add(int number) { return add(std::to_string(number)); }
    // Bytes are copied unchanged and marked as format 1 (binary), so replays and keys need no
    // escaping.
    Params& add(const core::Bytes& bytes) {
        kept_.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return push(kept_.back(), 1);
    }
    // The null type array leaves parameter types to the server, and result format 0 asks for text,
    // which is why bytea columns go through bytesAt. A null PGresult becomes an empty Result,
    // which isOk rejects.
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

// Gives false for a null result as well as for any status other than the wanted one.
bool isOk(const Result& r, ExecStatusType wanted) {
    return r && PQresultStatus(r.get()) == wanted;
}

// Columns arrive as text; atoi reads them and gives 0 for text that is no number.
int intAt(const Result& r, int row, int column) {
    return std::atoi(PQgetvalue(r.get(), row, column));
}

// Uses the stated length rather than stopping at a zero byte.
std::string textAt(const Result& r, int row, int column) {
    return std::string(PQgetvalue(r.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(r.get(), row, column)));
}

// Returns score, rank, the level's game count and id, in one row or none, because (user_id, level,
// serial) is unique. For example, if the level holds 500, 500 and 400, the 400 has two higher
// scores and ranks 3.
constexpr const char* kStanding =
    "SELECT score, (SELECT 1 + count(*) FROM submissions o WHERE o.level = s.level AND o.score > s.score), "
    "(SELECT count(*) FROM submissions o WHERE o.level = s.level), id "
    "FROM submissions s WHERE user_id = $1 AND level = $2::integer AND serial = $3::integer";

// The columns of a RankedEntry, in entryAt's order. Equal scores share a rank: one more than the
// games of the level that scored higher. The player's key is the number of their first game.
constexpr const char* kEntryColumns =
    "SELECT s.id, s.level, s.name, s.message, s.score, s.game_date, "
    "(SELECT 1 + count(*) FROM submissions h WHERE h.level = s.level AND h.score > s.score), "
    "(SELECT min(p.id) FROM submissions p WHERE p.user_id = s.user_id) ";
// Queries that append columns after kEntryColumns read them starting at this index.
constexpr int kEntryColumnCount = 8;

RankedEntry entryAt(const Result& r, int row) {
    RankedEntry e;
    e.id = intAt(r, row, 0);
    e.level = intAt(r, row, 1);
    e.name = textAt(r, row, 2);
    e.message = textAt(r, row, 3);
    e.score = intAt(r, row, 4);
    e.gameDate = intAt(r, row, 5);
    e.rank = intAt(r, row, 6);
    e.playerKey = intAt(r, row, 7);
    return e;
}

// In text format a bytea value arrives escaped. PQunescapeBytea decodes it into memory that must
// be released with PQfreemem, and a failed decode gives empty bytes.
core::Bytes bytesAt(const Result& r, int row, int column) {
    std::size_t size = 0;
    unsigned char* bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r.get(), row, column)), &size);
    if (!bytes)
        return {};
    core::Bytes out(bytes, bytes + size);
    PQfreemem(bytes);
    return out;
}

}  // namespace

// ready_ stays false if the first connection fails or the schema script does not finish.
// connected() then refuses every call, and no later reconnect can set ready_.
PostgresRankingStore::PostgresRankingStore(std::string connection) : connection_(std::move(connection)) {
    conn_ = PQconnectdb(connection_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK)
        return;
    const Result schema(PQexec(conn_, kSchema), &PQclear);
    // PQexec runs the whole script; its status is the one of the last statement, the COMMIT.
    ready_ = isOk(schema, PGRES_COMMAND_OK);
}

PostgresRankingStore::~PostgresRankingStore() {
    PQfinish(conn_);
}

std::string PostgresRankingStore::lastError() const {
    return conn_ ? PQerrorMessage(conn_) : "no connection";
}

// PQreset reopens the link with the same parameters; the status checked after it decides the
// answer.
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
    // An empty RETURNING means a unique key was hit. If this user, level and serial is now in the
    // table, the serial was taken; otherwise the clash was on game_key, meaning the same game was
    // sent under another serial or user.
    if (PQntuples(inserted.get()) == 0) {
        const Result other = Params().add(s.userId).add(s.level).add(s.serial).run(conn_, kStanding);
        if (!isOk(other, PGRES_TUPLES_OK))
            return result;
        result.outcome = PQntuples(other.get()) > 0 ? StoreOutcome::SerialUsed : StoreOutcome::SameGame;
        return result;
    }
    result.id = intAt(inserted, 0, 0);
    // Rank and count are read by a second statement, so they reflect the table as it stands at
    // that moment.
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
    return Standing{intAt(r, 0, 0), intAt(r, 0, 1), intAt(r, 0, 2), intAt(r, 0, 3)};
}

std::optional<LevelList> PostgresRankingStore::levelPage(int level, int offset, int count) {
    if (!connected() || offset < 0 || count < 0)
        return std::nullopt;
    // The window's count is taken before LIMIT: every game of the level, in the same snapshot.
    const Result r = Params().add(level).add(count).add(offset).run(
        conn_,
        (std::string(kEntryColumns) + ", count(*) OVER () FROM submissions s WHERE s.level = $1::integer "
                                      "ORDER BY s.score DESC, s.id LIMIT $2::integer OFFSET $3::integer")
            .c_str());
    if (!isOk(r, PGRES_TUPLES_OK))
        return std::nullopt;
    LevelList list;
    // count(*) OVER () is the same on every row, so the last row's value stands for all of them.
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        list.rows.push_back(entryAt(r, row));
        list.entries = intAt(r, row, kEntryColumnCount);
    }
    if (list.rows.empty()) {
        // A page past the last game still says how many there are.
        const Result n =
            Params().add(level).run(conn_, "SELECT count(*) FROM submissions WHERE level = $1::integer");
        if (!isOk(n, PGRES_TUPLES_OK) || PQntuples(n.get()) != 1)
            return std::nullopt;
        list.entries = intAt(n, 0, 0);
    }
    return list;
}

std::optional<RankedGame> PostgresRankingStore::game(int id) {
    if (!connected())
        return std::nullopt;
    // Appends the replay and the level's game count after the entry columns; they are read at
    // kEntryColumnCount and the index after it.
    const Result r = Params().add(id).run(
        conn_, (std::string(kEntryColumns) +
                ", s.replay, (SELECT count(*) FROM submissions c WHERE c.level = s.level) "
                "FROM submissions s WHERE s.id = $1::bigint")
                   .c_str());
    if (!isOk(r, PGRES_TUPLES_OK) || PQntuples(r.get()) != 1)
        return std::nullopt;
    RankedGame g;
    g.entry = entryAt(r, 0);
    g.replay = bytesAt(r, 0, kEntryColumnCount);
    g.entries = intAt(r, 0, kEntryColumnCount + 1);
    return g;
}

std::optional<std::vector<RankedEntry>> PostgresRankingStore::playerGames(int playerKey) {
    if (!connected())
        return std::nullopt;
    // Only the key itself opens the page: the player's first game.
    const Result r = Params().add(playerKey).run(
        conn_,
        (std::string(kEntryColumns) +
         "FROM submissions s WHERE s.user_id = (SELECT k.user_id FROM submissions k WHERE k.id = $1::bigint) "
         "AND $1::bigint = (SELECT min(f.id) FROM submissions f WHERE f.user_id = s.user_id) "
         "ORDER BY s.score DESC, s.level DESC, s.id")
            .c_str());
    if (!isOk(r, PGRES_TUPLES_OK))
        return std::nullopt;
    std::vector<RankedEntry> rows;
    for (int row = 0; row < PQntuples(r.get()); ++row)
        rows.push_back(entryAt(r, row));
    return rows;
}

}  // namespace zephron::server
