/*
 * Converts ranking files to and from RankingTable. Entries sit in fixed slots from the start of
 * the file and replays in records from kRankingReplayStart, both numbered from 1. Reading checks
 * that the entry region looks like ranking data, and loading empties damaged entries. Saving
 * patches the table into the existing image. The rank helpers place a score within a level, and
 * the date helpers make the record date text.
 */
#include "players/model/ranking_file.h"

#include "core/calendar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/file_lock.h"
#include "core/pitch_tables.h"
#include "core/sjis.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

// The fixed part of an encoded entry is score and name length at 2 bytes each, three 11-byte code
// blocks, 22 bytes of points and a 10-byte date; the name gets the rest of the slot.
constexpr std::size_t kEntryFixedBytes = 69;
constexpr std::size_t kNameMaxBytes = kRankingSlotSize - kEntryFixedBytes;

std::size_t entryOffset(int index) {
    return static_cast<std::size_t>(index - 1) * kRankingSlotSize;
}

std::size_t replayOffset(int index) {
    return kRankingReplayStart + static_cast<std::size_t>(index - 1) * kReplayRecordSize;
}

// Grows the image with zeros when the bytes reach past its end, so a short or empty image can be
// patched.
void patch(Bytes& image, std::size_t offset, const Bytes& bytes) {
    if (image.size() < offset + bytes.size())
        image.resize(offset + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

void putCodes(RecordWriter& w, const std::array<char, 11>& codes) {
    for (char c : codes)
        w.putU8(static_cast<std::uint8_t>(c));
}

void getCodes(RecordReader& rd, std::array<char, 11>& codes) {
    for (char& c : codes)
        c = static_cast<char>(rd.u8());
}

}  // namespace

RankingEntry EmptyRankingEntry() {
    RankingEntry e;
    e.score = kEmptyScore;
    for (int ball = 1; ball <= 10; ++ball)
        e.speedCode[ball] = e.stopCode[ball] = e.specialCode[ball] = '0';
    e.recordDate = kUnknownDate;
    return e;
}

Bytes EncodeRankingEntry(const RankingEntry& e) {
    std::string name = sjis::fromUtf8(e.entryName);
    // Cutting the Shift-JIS name to kNameMaxBytes keeps every encoded entry within its slot, so
    // patching it never overwrites the next entry.
    name.resize(sjis::prefixLength(name, kNameMaxBytes));
    RecordWriter w;
    w.putI16(e.score);
    w.putI16(static_cast<std::int16_t>(name.size()));
    w.putRaw(name);
    putCodes(w, e.speedCode);
    putCodes(w, e.stopCode);
    putCodes(w, e.specialCode);
    for (std::int16_t p : e.points)
        w.putI16(p);
    w.putFixed(e.recordDate, 10);
    return w.bytes();
}

RankingEntry DecodeRankingEntry(const std::uint8_t* slot, std::size_t size) {
    // The reader sees at most one slot, so a bad name length cannot make it read into the next
    // entry.
    RecordReader rd(slot, std::min(size, kRankingSlotSize));
    RankingEntry e;
    e.score = rd.i16();
    // The length is written as a signed 16-bit value and read back as unsigned, so a negative
    // length reads as a large one.
    const auto nameLength = static_cast<std::uint16_t>(rd.i16());
    e.entryName = sjis::toUtf8(rd.raw(nameLength));
    getCodes(rd, e.speedCode);
    getCodes(rd, e.stopCode);
    getCodes(rd, e.specialCode);
    for (std::int16_t& p : e.points)
        p = rd.i16();
    e.recordDate = rd.raw(10);
    return e;
}

namespace {

bool printable(const Bytes& image, std::size_t from, std::size_t count) {
    return std::all_of(image.begin() + static_cast<std::ptrdiff_t>(from),
                       image.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

bool LooksLikeRankingFile(const Bytes& image) {
    // Every file the game writes holds at least the whole entry region; an empty or short file
    // is something else (or nothing yet) and is never made a ranking behind the user's back.
    if (image.size() < kRankingEntryRegionSize || image.size() > kRankingFileSize)
        return false;
    for (int index = 1; index <= kRankingEntries; ++index) {
        const std::size_t e = entryOffset(index);
        // The name length is stored low byte first. Bounding it by the slot just below keeps every
        // later read in this loop inside this entry's slot.
        const auto nameLength = static_cast<std::size_t>(image[e + 2] | (image[e + 3] << 8));
        if (kEntryFixedBytes + nameLength > kRankingSlotSize)
            return false;
        // The codes of balls 1-10 and the date are text, even in an entry the loading repairs;
        // another kind of file (a pennant or personal record) has binary fields there.
        const std::size_t codes = e + 4 + nameLength;
        for (std::size_t block = 0; block < 3; ++block) {
            // Each code block skips its index-0 byte and checks the ten ball codes after it.
            if (!printable(image, codes + block * 11 + 1, 10))
                return false;
        }
        // The date follows the three code blocks and 22 bytes of points.
        if (!printable(image, codes + 33 + 22, 10))
            return false;
    }
    return true;
}

ReadStatus ReadRankingFile(const std::string& path, Bytes& image) {
    const ReadStatus status = readDataFile(path, image, kRankingFileSize);
    if (status == ReadStatus::Ok && !LooksLikeRankingFile(image)) {
        image.clear();
        return ReadStatus::WrongKind;
    }
    return status;
}

Bytes NewRankingFileBytes() {
    // Only the entry region is written here; the replay region is added the first time
    // PatchRankingFile saves the table.
    Bytes image(kRankingEntryRegionSize, 0);
    const RankingEntry empty = EmptyRankingEntry();
    for (int index = 1; index <= kRankingEntries; ++index)
        PatchRankingEntry(image, index, empty);
    return image;
}

bool CreateRankingFile(const std::string& path) {
    const DataFileLock lock(path);
    // The lock is held across the nothingAt check and the write, so no other holder of it can
    // create the file in between; an existing file of any kind is left untouched.
    return lock.locked() && nothingAt(path) && writeFileAtomically(path, NewRankingFileBytes());
}

RankingTable DecodeRankingFile(const Bytes& image) {
    RankingTable table;
    for (int index = 1; index <= kRankingEntries; ++index) {
        const std::size_t e = entryOffset(index);
        // Past the end of the image, an entry or replay decodes from no bytes; a new file, which
        // has no replay region, reads its replays this way.
        table.entries[index] = e < image.size() ? DecodeRankingEntry(image.data() + e, image.size() - e)
                                                : DecodeRankingEntry(nullptr, 0);
        const std::size_t r = replayOffset(index);
        table.replays[index] = r < image.size() ? DecodeReplayRecord(image.data() + r, image.size() - r)
                                                : DecodeReplayRecord(nullptr, 0);
    }
    return table;
}

void PatchRankingEntry(Bytes& image, int index, const RankingEntry& entry) {
    patch(image, entryOffset(index), EncodeRankingEntry(entry));
}

void PatchRankingFile(Bytes& image, const RankingTable& table) {
    // The image is grown to full size first, so a file holding only the entry region gains its
    // replay region.
    if (image.size() < kRankingFileSize)
        image.resize(kRankingFileSize, 0);
    for (int index = 1; index <= kRankingEntries; ++index) {
        PatchRankingEntry(image, index, table.entries[index]);
        patch(image, replayOffset(index), EncodeReplayRecord(table.replays[index]));
    }
}

bool IsDamagedEntry(const RankingEntry& entry) {
    return SpeedCodeToType(entry.speedCode[1]) == -1;
}

std::vector<int> RepairLoadedEntries(RankingTable& table) {
    std::vector<int> emptied;
    for (int index = 1; index <= kRankingEntries; ++index) {
        RankingEntry& e = table.entries[index];
        // A date whose fifth character is not a slash is replaced, but that alone does not put the
        // entry in the returned list.
        if (e.recordDate.size() < 5 || e.recordDate[4] != '/')
            e.recordDate = kUnknownDate;
        // A damaged entry is emptied in place and its index is returned, so load can patch just
        // those entries back into the file.
        if (IsDamagedEntry(e)) {
            e.entryName.clear();
            e.score = kEmptyScore;
            for (int ball = 1; ball <= 10; ++ball) {
                e.speedCode[ball] = e.stopCode[ball] = e.specialCode[ball] = '0';
                e.points[ball] = 0;
            }
            emptied.push_back(index);
        }
    }
    return emptied;
}

bool IsSameAsLastRanked(const RankingEntry& current, const RankingEntry& last) {
    if (current.recordDate != last.recordDate || current.entryName != last.entryName ||
        current.score != last.score)
        return false;
    for (int ball = 1; ball <= 10; ++ball) {
        if (current.speedCode[ball] != last.speedCode[ball] ||
            current.stopCode[ball] != last.stopCode[ball] ||
            current.specialCode[ball] != last.specialCode[ball])
            return false;
    }
    // Points are compared for balls 1-5 only, while the codes are compared for balls 1-10.
    for (int ball = 1; ball <= 5; ++ball) {
        if (current.points[ball] != last.points[ball])
            return false;
    }
    return true;
}

int InsertionRank(const RankingTable& table, int level, int score) {
    for (int rank = 1; rank <= kRanksPerLevel; ++rank) {
        // The strict comparison puts a tie below the entries already there: with 500, 400, 300 at
        // ranks 1-3, a new 400 gets rank 3. The result is 0 when the score beats no rank.
        if (table.entry(level, rank).score < score)
            return rank;
    }
    return 0;
}

void InsertAtRank(RankingTable& table, int level, int rank, const RankingEntry& entry,
                  const ReplayRecord& replay) {
    // Copies from the bottom up so each entry is moved before it is overwritten; the entry at the
    // last rank is dropped.
    for (int r = kRanksPerLevel; r > rank; --r) {
        table.entry(level, r) = table.entry(level, r - 1);
        table.replay(level, r) = table.replay(level, r - 1);
    }
    table.entry(level, rank) = entry;
    table.replay(level, rank) = replay;
}

CalendarDate DateFromDayNumber(std::int32_t dayNumber) {
    using namespace std::chrono;
    // Day numbers count from this epoch: 0 is the epoch itself, 1 the following day, and negative
    // numbers go back before it.
    const sys_days epoch = year_month_day{year{1899}, December, day{30}};
    const year_month_day ymd{epoch + days{dayNumber}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

CalendarDate LocalToday() {
    return DateFromDayNumber(TodayDayNumber());
}

std::string TodayText(int pivot, bool withSlashes, const CalendarDate& today) {
    // The double modulo makes a negative year non-negative. A two-digit year below the pivot gets
    // 20 in front, any other gets 19: with pivot 98, a year ending in 05 gets 20 and one ending in
    // 99 gets 19.
    const int yy = ((today.year % 100) + 100) % 100;
    const char* century = yy < pivot ? "20" : "19";
    char buf[16];
    // Modulo 100 keeps month and day to two digits each, so the text with slashes is ten
    // characters.
    std::snprintf(buf, sizeof buf, withSlashes ? "%s%02d/%02d/%02d" : "%s%02d%02d%02d", century, yy,
                  today.month % 100, today.day % 100);
    return buf;
}

std::string TodayText(int pivot, bool withSlashes) {
    return TodayText(pivot, withSlashes, LocalToday());
}

}  // namespace zephron::players
