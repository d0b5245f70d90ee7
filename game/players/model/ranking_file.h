// The ranking files "ZEPHRON.RNK" and "ZEPHRON.RK2": ten ranks of ten levels in 128-byte slots,
// then the replay record of each entry in 258-byte slots (records 101-200).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/binary_io.h"
#include "core/ranking_entry.h"
#include "core/replay_record.h"

namespace zephron::players {

constexpr int kRankingLevels = 10;
constexpr int kRanksPerLevel = 10;
constexpr int kRankingEntries = 100;
constexpr std::size_t kRankingSlotSize = 128;
constexpr std::size_t kRankingEntryRegionSize = kRankingEntries * kRankingSlotSize;      // 12800
constexpr std::size_t kRankingReplayStart = kRankingEntries * core::kReplayRecordSize;   // 25800
constexpr std::size_t kRankingFileSize = 2 * kRankingEntries * core::kReplayRecordSize;  // 51600
constexpr std::int16_t kEmptyScore = -999;
inline constexpr char kUnknownDate[] = "----/--/--";

// The entry index (1-100) of a rank (1-10) of a level (1-10).
constexpr int RankingIndex(int level, int rank) {
    return (level - 1) * kRanksPerLevel + rank;
}

// Both regions of a file, index 1-100 (0 unused).
struct RankingTable {
    std::array<core::RankingEntry, kRankingEntries + 1> entries{};
    std::array<core::ReplayRecord, kRankingEntries + 1> replays{};

    core::RankingEntry& entry(int level, int rank) { return entries[RankingIndex(level, rank)]; }
    const core::RankingEntry& entry(int level, int rank) const { return entries[RankingIndex(level, rank)]; }
    core::ReplayRecord& replay(int level, int rank) { return replays[RankingIndex(level, rank)]; }
    const core::ReplayRecord& replay(int level, int rank) const { return replays[RankingIndex(level, rank)]; }
};

// An empty entry as a new file holds it: score -999, no name, codes "0" and points 0 for balls
// 1-10 (index 0 zero), date "----/--/--".
core::RankingEntry EmptyRankingEntry();

// An entry as stored: 69 bytes plus its Shift-JIS name (cut to what the slot holds).
core::Bytes EncodeRankingEntry(const core::RankingEntry& entry);
// Reads an entry from its slot; bytes past `size` read as zero.
core::RankingEntry DecodeRankingEntry(const std::uint8_t* slot, std::size_t size);

// Whether `image` is a ranking file by its structure: at least the whole entry region and no
// more than the full file, every entry's name fits its slot, and its codes and date are text
// (a player, replay, pennant or personal record file read as a ranking is not; nor is an
// empty file).
bool LooksLikeRankingFile(const core::Bytes& image);
// Reads a ranking file: a regular file within the full size that looks like one (else WrongKind).
core::ReadStatus ReadRankingFile(const std::string& path, core::Bytes& image);

// A new file: 100 empty entries and no replay region.
core::Bytes NewRankingFileBytes();
// Makes a new ranking file at `path` when nothing at all is there (core::nothingAt), under the
// file's lock; false when something is in its place or the file cannot be written.
bool CreateRankingFile(const std::string& path);
// Both regions as stored, nothing repaired; missing bytes read as zero.
RankingTable DecodeRankingFile(const core::Bytes& image);
// Writes every entry and replay record into `image` (the file as it is), growing it to the full
// size; bytes outside the records stay as they were.
void PatchRankingEntry(core::Bytes& image, int index, const core::RankingEntry& entry);
void PatchRankingFile(core::Bytes& image, const RankingTable& table);

// A first-ball speed code that decodes to no speed type marks a damaged entry.
bool IsDamagedEntry(const core::RankingEntry& entry);
// What loading does to what it read: a date without "/" in the fifth place shows as
// "----/--/--", and a damaged entry is emptied (its date kept). Returns the emptied indexes.
std::vector<int> RepairLoadedEntries(RankingTable& table);

// The same game as the last ranked one: date, name, score, every ball's codes and the points
// of balls 1-5 are equal.
bool IsSameAsLastRanked(const core::RankingEntry& current, const core::RankingEntry& lastRanked);

// The insertion rank of a score among the ten entries of a level: the first rank holding a
// strictly lower score (a tie goes below the older entry); 0 when there is none.
int InsertionRank(const RankingTable& table, int level, int score);
// Moves ranks `rank`…9 of the level one place down (rank 10 drops out) and puts the entry and
// its replay record at `rank`.
void InsertAtRank(RankingTable& table, int level, int rank, const core::RankingEntry& entry,
                  const core::ReplayRecord& replay);

struct CalendarDate {
    int year = 1899;
    int month = 12;
    int day = 30;
};
CalendarDate DateFromDayNumber(std::int32_t dayNumber);
CalendarDate LocalToday();
// Today as "yyyy/mm/dd" or "yyyymmdd": the century is 20 when the two-digit year is below
// `pivot`, else 19.
std::string TodayText(int pivot, bool withSlashes, const CalendarDate& today);
std::string TodayText(int pivot, bool withSlashes);

}  // namespace zephron::players
