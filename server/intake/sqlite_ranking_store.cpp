/*
 * Keeps the ranking in one SQLite file that several intake processes may open at once. The
 * constructor opens the file, switches to WAL and creates the schema inside BEGIN IMMEDIATE. If
 * any of that fails, db_ is null and every method answers none, false or Unavailable. add runs its
 * insert, conflict check and rank read in one write transaction, and levelPage reads rows and
 * count in one read transaction. Ranks are counted from the higher scores rather than stored.
 */
#include "sqlite_ranking_store.h"

#include <sqlite3.h>

namespace zephron::server {
namespace {

// Waiting for another process's transaction: far longer than any addition takes.
constexpr int kBusyWaitMs = 30000;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS submissions (
  id        INTEGER PRIMARY KEY,
  user_id   TEXT    NOT NULL,
  level     INTEGER NOT NULL,
  serial    INTEGER NOT NULL,
  score     INTEGER NOT NULL,
  name      TEXT    NOT NULL,
  message   TEXT    NOT NULL,
  game_date INTEGER NOT NULL,
  received  TEXT    NOT NULL DEFAULT (datetime('now')),
  replay    BLOB    NOT NULL,
  game_key  BLOB    NOT NULL UNIQUE,
  UNIQUE (user_id, level, serial)
);
CREATE INDEX IF NOT EXISTS by_level_score ON submissions (level, score DESC, id);
CREATE INDEX IF NOT EXISTS by_user ON submissions (user_id, id);
)sql";

// A prepared statement, finalised when it goes out of scope.
class Statement {
  public:
    // A failed prepare leaves stmt_ null, and every caller checks ok() before stepping.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    void bind(int i, int v) { sqlite3_bind_int(stmt_, i, v); }
    void bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the value, so the argument need not outlive the bind.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, const core::Bytes& v) {
        sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(stmt_); }
    int intAt(int i) { return sqlite3_column_int(stmt_, i); }
    // A null column pointer, as SQLite gives for a zero-length blob, becomes empty bytes.
    core::Bytes blobAt(int i) {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, i));
        return data ? core::Bytes(data, data + sqlite3_column_bytes(stmt_, i)) : core::Bytes();
    }
    // The length comes from sqlite3_column_bytes, so text that holds a zero byte is kept whole.
    std::string textAt(int i) {
        const auto* text = sqlite3_column_text(stmt_, i);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)))
                    : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The columns of a RankedEntry, in entryAt's order. Equal scores share a rank: one more than the
// games of the level that scored higher.
constexpr const char* kEntryColumns =
    "SELECT s.id, s.level, s.name, s.message, s.score, s.game_date, "
    "(SELECT 1 + count(*) FROM submissions h WHERE h.level = s.level AND h.score > s.score), "
    "(SELECT min(p.id) FROM submissions p WHERE p.user_id = s.user_id) ";
constexpr int kEntryColumnCount = 8;

RankedEntry entryAt(Statement& q) {
    RankedEntry e;
    e.id = q.intAt(0);
    e.level = q.intAt(1);
    e.name = q.textAt(2);
    e.message = q.textAt(3);
    e.score = q.intAt(4);
    e.gameDate = q.intAt(5);
    e.rank = q.intAt(6);
    e.playerKey = q.intAt(7);
    return e;
}

}  // namespace

SqliteRankingStore::SqliteRankingStore(const std::string& path) {
    // SQLITE_OPEN_NOFOLLOW refuses a database path that is a symbolic link.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a handle even when it fails, so the handle is closed
        // before db_ is cleared.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    // WAL lets readers go on while one process adds; NORMAL keeps each commit durable against a
    // crash of the program (a power cut may lose the last commits, never the file).
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // BEGIN IMMEDIATE takes the write lock first, so two processes starting together create the
    // table one after the other.
    if (!exec("BEGIN IMMEDIATE") || !exec(kSchema) || !exec("COMMIT")) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SqliteRankingStore::~SqliteRankingStore() {
    sqlite3_close(db_);
}

bool SqliteRankingStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteRankingStore::serialUsed(const std::string& userId, int level, int serial) {
    if (!db_)
        return false;
    Statement q(db_, "SELECT 1 FROM submissions WHERE user_id = ?1 AND level = ?2 AND serial = ?3");
    q.bind(1, userId);
    q.bind(2, level);
    q.bind(3, serial);
    return q.ok() && q.step() == SQLITE_ROW;
}

// Returns 0 when the query cannot run, a value no real rank has because ranks start at 1; add
// relies on this.
int SqliteRankingStore::rankOf(int level, int score) {
    // Equal scores share a rank.
    Statement r(db_, "SELECT 1 + count(*) FROM submissions WHERE level = ?1 AND score > ?2");
    r.bind(1, level);
    r.bind(2, score);
    return r.ok() && r.step() == SQLITE_ROW ? r.intAt(0) : 0;
}

// Also returns 0 on failure, the same value as an empty level.
int SqliteRankingStore::entriesOf(int level) {
    Statement n(db_, "SELECT count(*) FROM submissions WHERE level = ?1");
    n.bind(1, level);
    return n.ok() && n.step() == SQLITE_ROW ? n.intAt(0) : 0;
}

std::optional<Standing> SqliteRankingStore::standing(const std::string& userId, int level, int serial) {
    if (!db_)
        return std::nullopt;
    // The score and id come from this query; the rank and count come from two further queries
    // outside any transaction.
    Statement q(db_, "SELECT score, id FROM submissions WHERE user_id = ?1 AND level = ?2 AND serial = ?3");
    q.bind(1, userId);
    q.bind(2, level);
    q.bind(3, serial);
    if (!q.ok() || q.step() != SQLITE_ROW)
        return std::nullopt;
    Standing s;
    s.score = q.intAt(0);
    s.id = q.intAt(1);
    s.rank = rankOf(level, s.score);
    s.entries = entriesOf(level);
    return s;
}

std::optional<LevelList> SqliteRankingStore::levelPage(int level, int offset, int count) {
    if (!db_ || offset < 0 || count < 0)
        return std::nullopt;
    // One read transaction: the rows, their ranks and the count are of the same moment.
    if (!exec("BEGIN"))
        return std::nullopt;
    LevelList list;
    Statement q(db_, (std::string(kEntryColumns) +
                      "FROM submissions s WHERE s.level = ?1 ORDER BY s.score DESC, s.id LIMIT ?2 OFFSET ?3")
                         .c_str());
    q.bind(1, level);
    q.bind(2, count);
    q.bind(3, offset);
    // A failed prepare counts as an error step, so the loop is skipped and the check below returns
    // none.
    int step = q.ok() ? q.step() : SQLITE_ERROR;
    for (; step == SQLITE_ROW; step = q.step())
        list.rows.push_back(entryAt(q));
    // Counted inside the same transaction, so the count matches the rows even while other
    // processes add games.
    list.entries = entriesOf(level);
    // A read transaction left open would keep this resident process on an old snapshot and
    // hold off its next write.
    if (!exec("COMMIT")) {
        exec("ROLLBACK");
        return std::nullopt;
    }
    // Checked only after COMMIT, so the transaction is closed even when the row loop failed.
    if (step != SQLITE_DONE)
        return std::nullopt;
    return list;
}

std::optional<RankedGame> SqliteRankingStore::game(int id) {
    if (!db_)
        return std::nullopt;
    Statement q(db_, (std::string(kEntryColumns) +
                      ", s.replay, (SELECT count(*) FROM submissions c WHERE c.level = s.level) "
                      "FROM submissions s WHERE s.id = ?1")
                         .c_str());
    q.bind(1, id);
    if (!q.ok() || q.step() != SQLITE_ROW)
        return std::nullopt;
    RankedGame g;
    g.entry = entryAt(q);
    g.replay = q.blobAt(kEntryColumnCount);
    g.entries = q.intAt(kEntryColumnCount + 1);
    return g;
}

std::optional<std::vector<RankedEntry>> SqliteRankingStore::playerGames(int playerKey) {
    if (!db_)
        return std::nullopt;
    // Only the key itself opens the page: the player's first game.
    Statement q(db_,
                (std::string(kEntryColumns) +
                 "FROM submissions s WHERE s.user_id = (SELECT k.user_id FROM submissions k WHERE k.id = ?1) "
                 "AND ?1 = (SELECT min(f.id) FROM submissions f WHERE f.user_id = s.user_id) "
                 "ORDER BY s.score DESC, s.level DESC, s.id")
                    .c_str());
    q.bind(1, playerKey);
    std::vector<RankedEntry> rows;
    int step = q.ok() ? q.step() : SQLITE_ERROR;
    for (; step == SQLITE_ROW; step = q.step())
        rows.push_back(entryAt(q));
    // Ending on SQLITE_DONE means the list is complete, possibly empty: an unknown key, or one
    // that is not the player's first game, lists nothing.
    if (step != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

StoreResult SqliteRankingStore::add(const RankingSubmission& s) {
    StoreResult result;
    // BEGIN IMMEDIATE takes the write lock before anything is read, so no other process can add
    // between the insert and the rank read. If the lock is held longer than kBusyWaitMs, BEGIN
    // fails and the outcome stays Unavailable.
    if (!db_ || !exec("BEGIN IMMEDIATE"))
        return result;
    // Rolls back and returns the result with the given outcome. Every failure after BEGIN goes
    // through this, so the transaction is never left open.
    const auto undo = [this, &result](StoreOutcome outcome) {
        exec("ROLLBACK");
        result.outcome = outcome;
        return result;
    };
    {
        Statement ins(db_,
                      "INSERT INTO submissions (user_id, level, serial, score, name, message, game_date, "
                      "replay, game_key) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        ins.bind(1, s.userId);
        ins.bind(2, s.level);
        ins.bind(3, s.serial);
        ins.bind(4, s.score);
        ins.bind(5, s.name);
        ins.bind(6, s.message);
        ins.bind(7, s.gameDate);
        ins.bind(8, s.replay);
        ins.bind(9, s.gameKey);
        if (!ins.ok())
            return undo(StoreOutcome::Unavailable);
        if (ins.step() != SQLITE_DONE) {
            // Only a UNIQUE violation counts as a duplicate; any other error is Unavailable.
            if (sqlite3_extended_errcode(db_) != SQLITE_CONSTRAINT_UNIQUE)
                return undo(StoreOutcome::Unavailable);
            // Checked inside the same transaction: if this user, level and serial is already
            // stored, the serial is taken; otherwise the clash was on game_key.
            return undo(serialUsed(s.userId, s.level, s.serial) ? StoreOutcome::SerialUsed
                                                                : StoreOutcome::SameGame);
        }
        // The insert statement is finalised at the end of this block, before the reads and the
        // COMMIT.
        result.id = static_cast<int>(sqlite3_last_insert_rowid(db_));
    }
    result.rank = rankOf(s.level, s.score);
    result.entries = entriesOf(s.level);
    // A rank of 0 means the read failed, so the insert is undone rather than reported without a
    // rank.
    if (result.rank == 0 || !exec("COMMIT"))
        return undo(StoreOutcome::Unavailable);
    result.outcome = StoreOutcome::Added;
    return result;
}

}  // namespace zephron::server
