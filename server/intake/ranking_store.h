// Where the internet ranking keeps its games. The intake and the pages speak only to this
// interface; SQLite is the embedded default (sqlite_ranking_store.h), PostgreSQL the store that
// several intake hosts share (postgres_ranking_store.h). open_ranking_store.h picks one from the
// server's settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/binary_io.h"

namespace zephron::server {

// How many of a level's best games its page shows.
constexpr int kPublishedRows = 100;

// A submission that passed every check.
struct RankingSubmission {
    std::string userId;
    int level = 0;  // 1-10
    int serial = 0;
    int score = 0;
    std::string name;     // UTF-8
    std::string message;  // UTF-8
    std::int32_t gameDate = 0;
    core::Bytes replay;   // the 258 bytes as uploaded
    core::Bytes gameKey;  // what tells one game from another (GameKeyOf)
};

// How many games one page of a level's ranking lists.
constexpr int kRowsPerPage = 100;

// One line of a level's ranking, best first; ties keep the earlier submission above.
struct RankedEntry {
    int rank = 0;
    std::string name;
    std::string message;
    int score = 0;
    std::int32_t gameDate = 0;
    int id = 0;     // the game's number in the store, its page's address
    int level = 0;  // 1-10
    // The player's page: the number of the first game the player's user ID sent. The ID itself
    // is never published, as it is what a replay's user stamp is made from.
    int playerKey = 0;
};

// One game with its replay, for its own page and the replay's download.
struct RankedGame {
    RankedEntry entry;
    core::Bytes replay;  // the 258 bytes as uploaded
    int entries = 0;     // games of its level
};

// Where a registered game stands now among the games of its level.
struct Standing {
    int score = 0;
    int rank = 0;     // equal scores share a rank
    int entries = 0;  // games of the level
    int id = 0;       // the game's number, its page's address
};

// The best games of a level and how many the level holds.
struct LevelList {
    std::vector<RankedEntry> rows;
    int entries = 0;
};

enum class StoreOutcome { Added, SerialUsed, SameGame, Unavailable };

struct StoreResult {
    StoreOutcome outcome = StoreOutcome::Unavailable;
    int rank = 0;     // of the added game among all of its level
    int entries = 0;  // games of the level, the added one included
    int id = 0;       // the added game's number
};

class RankingStore {
  public:
    virtual ~RankingStore() = default;
    // Adds the game unless its serial or the game itself is already there; additions from
    // several processes (or hosts) at once are applied one after another, none is lost.
    virtual StoreResult add(const RankingSubmission& submission) = 0;
    // The registered game of this user, level and serial, as it stands now; none when there is
    // no such game or the store cannot be read.
    virtual std::optional<Standing> standing(const std::string& userId, int level, int serial) = 0;
    // The best `count` games of a level; none when the store cannot be read.
    std::optional<LevelList> best(int level, int count) { return levelPage(level, 0, count); }
    // `count` games of a level from place `offset` on (0 is the best), each ranked among the
    // whole level (equal scores share a rank, the earlier game above); none when the store
    // cannot be read.
    virtual std::optional<LevelList> levelPage(int level, int offset, int count) = 0;
    // The game of that number; none when the store holds no such game or cannot be read.
    virtual std::optional<RankedGame> game(int id) = 0;
    // Every game of one player (RankedEntry::playerKey) across the levels, best score first;
    // empty when the key is no player's, none when the store cannot be read.
    virtual std::optional<std::vector<RankedEntry>> playerGames(int playerKey) = 0;
};

}  // namespace zephron::server
