// Personal record files: per player, the totals of every level in ten 128-byte slots.
//
// A game counts twice: CountGameStart once its first ball is settled, RecordGameResult when it
// ends (after the tenth ball, or earlier by the restart rule). Each call opens the player's
// file, changes one slot and closes it; a missing file is created first.
//
// The records' end-of-game step and listener (records_observer.h) hand the game's values over:
// CountGameStart(batter, level) when the game starts, and RecordGameResult(batter,
// FinishedGameOf(balls left, replay, entry as ranked, the score handicap of a league game)) when
// it is finished.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/binary_io.h"
#include "core/game_state.h"
#include "core/ports.h"
#include "core/ranking_entry.h"
#include "core/replay_record.h"

namespace zephron::records {

constexpr std::size_t kPersonalSlotSize = 128;
constexpr std::size_t kPersonalRecordSize = 77;
constexpr int kPersonalLevels = 10;
// The ten slots of a personal record file.
constexpr std::size_t kPersonalFileSize = kPersonalLevels * kPersonalSlotSize;
// The most read of one: bytes past the ten slots mean nothing but are kept as they are, up to this.
constexpr std::size_t kPersonalFileMaxSize = 64 * 1024;

// The totals of one level. Counters are whole numbers kept in doubles, as in the file.
struct PersonalLevelRecord {
    char levelCode = '1';  // "1"-"9", "X" for level 10
    double gamesCompleted = 0;
    std::int16_t bestScore = -999;
    std::int16_t worstScore = 9999;
    double totalScore = 0;
    double chancePoints = 0;  // the tenth ball's points as scored, not halved
    double homeRuns = 0;      // balls of 100 points or more
    double strongHits = 0;    // 70-99
    double hits = 0;          // 40-69
    double weakHits = 0;      // 1-39
    double misses = 0;        // 0 or less
    double gamesStarted = 0;

    // The slot of `level` in a fresh file.
    static PersonalLevelRecord Initial(int level);
    bool operator==(const PersonalLevelRecord&) const = default;
};

// Index 1-10 is the level; element 0 is unused.
using PersonalLevels = std::array<PersonalLevelRecord, kPersonalLevels + 1>;

// The 77 bytes of a record.
core::Bytes EncodePersonalLevelRecord(const PersonalLevelRecord& record);
// Reads 77 bytes; missing bytes read as zero.
PersonalLevelRecord DecodePersonalLevelRecord(const std::uint8_t* data, std::size_t size);
// A fresh file: ten slots with the initial records, each padded with zero bytes to 128.
core::Bytes InitialPersonalFile();

// CreatePersonalFile: writes the ten initial slots over whatever is at `path`.
bool CreatePersonalFile(const std::string& path);
// The ten levels; nullopt when the file cannot be read. A slot the file does not hold in full
// reads as that level's initial record.
std::optional<PersonalLevels> ReadPersonalFile(const std::string& path);
// Replaces the record of `level` (1-10) and leaves every other byte as it was; a missing file,
// or one too short to hold the slot, is first filled out with initial slots.
bool WritePersonalLevel(const std::string& path, int level, const PersonalLevelRecord& record);

// What the end of a game hands to the record.
struct FinishedGame {
    int level = 1;  // from the game's level code
    int score = 0;  // final score, less the handicap in a pennant game with score handicap
    std::array<std::int16_t, 11> points{};  // index 1-10: the points of each ball
    int ballsThrown = 10;                   // fewer when the restart rule ended the game early
};

// The finished game as the engine reported it. `scoreHandicap` is the handicap taken off the
// score (a pennant game with score handicap), else 0.
FinishedGame FinishedGameOf(int ballsLeft, const core::ReplayRecord& replay, const core::RankingEntry& entry,
                            int scoreHandicap);

// Adds one finished game to a level's totals. Balls a game ended by the restart rule never threw
// are not counted: they hold no points of this game.
void AddGame(PersonalLevelRecord& record, const FinishedGame& game);

// The system-modal error shown when a game ends at another level than it started at.
core::Message LevelMismatchMessage(int startLevel, int endLevel);

class PersonalRecordKeeper {
  public:
    // `programFolder` holds the ".rec" files; `prompter` shows the level-mismatch error.
    PersonalRecordKeeper(std::string programFolder, core::Prompter& prompter);

    // The file of a player (UTF-8 name, trimmed and made safe).
    std::string pathFor(std::string_view playerName) const;

    // CountGameStart: remembers `level` as the start level and adds one started game to it.
    bool CountGameStart(std::string_view playerName, int level);

    enum class Outcome { Recorded, LevelMismatch, FileError };
    // RecordGameResult: adds the game to the slot of the start level. A game that ends at
    // another level writes nothing and shows the mismatch error.
    Outcome RecordGameResult(std::string_view playerName, const FinishedGame& game);

    // ClearPersonalRecords: the player's file holds the initial slots again.
    bool ClearPersonalRecords(std::string_view playerName);

    int startLevel() const { return startLevel_; }

  private:
    std::string folder_;
    core::Prompter& prompter_;
    std::int16_t startLevel_ = 0;
};

}  // namespace zephron::records
