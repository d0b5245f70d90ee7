// Where the internet ranking keeps its games. The intake speaks only to this interface; SQLite
// is the embedded default (sqlite_ranking_store.h).
#pragma once

#include <cstdint>
#include <functional>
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

enum class StoreOutcome { Added, SerialUsed, SameGame, Unavailable };

struct StoreResult {
    StoreOutcome outcome = StoreOutcome::Unavailable;
    int rank = 0;     // of the added game among all of its level
    int entries = 0;  // games of the level, the added one included
    int id = 0;       // the added game's number
};

// Called with the level's new best entries while the addition is still open: when it returns
// false the addition is undone, so what is published never differs from what is stored.
using PublishLevel = std::function<bool(int level, const std::vector<RankedEntry>& best, int entries)>;

class RankingStore {
  public:
    virtual ~RankingStore() = default;
    // Adds the game unless its serial or the game itself is already there; additions from
    // several processes at once are applied one after another, none is lost.
    virtual StoreResult add(const RankingSubmission& submission, const PublishLevel& publish) = 0;
    virtual bool serialUsed(const std::string& userId, int level, int serial) = 0;
    // The best `count` games of a level, and how many the level holds.
    virtual std::vector<RankedEntry> best(int level, int count, int* entries = nullptr) = 0;
    // `count` games of a level from place `offset` on (0 is the best), ranked among the whole
    // level, and how many the level holds.
    virtual std::vector<RankedEntry> levelPage(int level, int offset, int count, int* entries = nullptr) = 0;
    // The game of that number, or nothing when the store holds none.
    virtual std::optional<RankedGame> game(int id) = 0;
    // Every game of one player (RankedEntry::playerKey) across the levels, best score first;
    // empty when the key is no player's.
    virtual std::vector<RankedEntry> playerGames(int playerKey) = 0;
};

}  // namespace zephron::server
