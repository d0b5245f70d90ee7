// The pennant data file ("ZEPHRON.SAV"): 128-byte slots, a 40-byte header in slot 1, then one
// 30-byte entry per slot: the roster (match 0), then each started match in batting order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/binary_io.h"

namespace zephron::pennant {

constexpr std::size_t kPennantSlotSize = 128;
constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kEntrySize = 30;
constexpr int kMaxParticipants = 10;
// The most slots a pennant file holds (header, roster and every match of the longest league).
constexpr std::size_t kPennantMaxSlots = 1361;
constexpr std::size_t kPennantFileMaxSize = kPennantMaxSlots * kPennantSlotSize;
// A merged statistics file (participant count '0') gathers whole pennants: it may hold as many
// slots as 32 of the longest leagues. The merge refuses to grow a file past this, so every file
// it writes can be opened again; anything bigger is refused unread.
constexpr std::size_t kMergedPennantMaxSlots = 32 * kPennantMaxSlots;
constexpr std::size_t kMergedPennantFileMaxSize = kMergedPennantMaxSlots * kPennantSlotSize;
constexpr int kTitleKinds = 12;
inline constexpr char kDefaultPennantFileName[] = "ZEPHRON.SAV";
inline constexpr char kNoDate[] = "00000000";

// Count characters: 0-9 as the digits, 10 as 'X'.
char CountChar(int value);
// The value of a count character; -1 for a byte that is none.
int CountValue(char c);
// As CountValue, but a byte that is no count character counts 0 (the figures of a damaged entry).
int CountOrZero(char c);

// Slot 1, 40 bytes. One-byte fields keep their byte as stored ('0'/'1', or ' ' in merged files).
struct PennantHeader {
    char participantCount = '0';  // '1'-'9', 'X' for 10; '0' marks a merged statistics file
    std::int16_t matchCount = 0;
    std::int16_t matchesStarted = 0;
    char orderMode = '0';               // '0' automatic, '1' manual
    char levelMode = '0';               // '0' lottery, '1' manual
    char levelSplit = '0';              // '0' everyone the same level, '1' per player
    std::array<char, 11> levelFlags{};  // [L] for level L = 1-10; [0] unused
    char titlePointsOn = '0';
    char levelHandicapOn = '0';
    char scoreHandicapOn = '0';
    char correctionWidth = '1';  // '0' ±95 %, '1' ±85 %, '2' ±75 %
    std::int16_t redrawCount = 0;
    std::array<char, kTitleKinds> titleFlags{};  // in the setup window's order (TitleFlag)
    char freeHandicapOn = '0';
    char lotteryDisplay = '1';  // '0' text, '1' graphical
    char memoPaste = '0';

    PennantHeader();
    bool operator==(const PennantHeader&) const = default;
};

// The order of the header's title flags (the setup window's check boxes).
enum class TitleFlag {
    Wins = 0,
    Losses,
    HomeRuns,
    Average,
    RunsBattedIn,
    StrongHits,
    Hits,
    WeakHits,
    Misses,
    ChancePoints,
    AverageLevel,
    Redraws
};

// Slots 2 and up, 30 bytes.
struct PennantEntry {
    std::int16_t matchNumber = 0;  // 0 in the roster
    std::int16_t playerCode = 0;
    char played = ' ';           // '*' once played
    std::string date = kNoDate;  // yyyymmdd, 8 characters
    char level = '0';
    std::int16_t score = 0;
    char rank = '0';
    std::int16_t winPoints = 0;
    char homeRuns = '0';
    char strongHits = '0';
    char hits = '0';
    char weakHits = '0';
    char misses = '0';
    std::int16_t titlePoints = 0;      // roster only
    std::int16_t redrawsOrChance = 0;  // roster: redraws left; match entries: chance-ball points
    std::int16_t handicap = 0;         // roster only

    bool isPlayed() const { return played == '*'; }
    int levelValue() const { return CountOrZero(level); }
    int rankValue() const { return CountOrZero(rank); }
    bool operator==(const PennantEntry&) const = default;
};

core::Bytes EncodeHeader(const PennantHeader& header);
PennantHeader DecodeHeader(const std::uint8_t* data, std::size_t size);
core::Bytes EncodeEntry(const PennantEntry& entry);
PennantEntry DecodeEntry(const std::uint8_t* data, std::size_t size);

// The header decoded with the values derived from it.
struct PennantState {
    PennantHeader header;
    int participants = 0;             // P, 1-10; 0 for a merged statistics file
    std::array<int, 10> levelList{};  // levels in use, ascending, padded with -1
    int levelCount = 0;               // levels in use
    int titlePointValue = 0;          // half the matches started, rounded up

    bool isMerged() const { return header.participantCount == '0'; }
};
PennantState DeriveState(const PennantHeader& header);
// Int(matchesStarted × 10 / 20 + 0.5).
int TitlePointValue(int matchesStarted);

// The slot of roster position i (0-based) and of batting position i of match k.
inline int RosterSlot(int position) {
    return position + 2;
}
inline int MatchSlot(int match, int participants, int position) {
    return match * participants + position + 2;
}

// A whole file in memory: its bytes, read and rewritten slot by slot so that bytes this program
// does not own (the rest of a slot written by another program) stay as they were.
class PennantImage {
  public:
    PennantImage() = default;
    explicit PennantImage(core::Bytes bytes) : bytes_(std::move(bytes)) {}

    const core::Bytes& bytes() const { return bytes_; }
    bool hasHeader() const { return bytes_.size() >= kHeaderSize; }
    PennantHeader header() const;
    void setHeader(const PennantHeader& header);

    // Slots whose record lies entirely inside the file (counting from 2).
    int entrySlotCount() const;
    bool hasEntry(int slot) const;
    PennantEntry entry(int slot) const;
    // Writes the record at its slot: the rest of the slot becomes zeros as far as the file
    // reaches; a slot past the end makes the file end right after its record.
    void setEntry(int slot, const PennantEntry& entry);
    // Every entry from slot 2 to the end, in file order.
    std::vector<PennantEntry> entries() const;

  private:
    void putRecord(int slot, const core::Bytes& record);
    core::Bytes bytes_;
};

// What went wrong with a pennant file, as the message box shows it.
struct PennantFileError {
    std::string title;
    std::string text;
};

// A pennant file read and checked: the header is whole, its counts make sense and, for a
// pennant (not a merged file), the roster and every started match are there with their match
// numbers. Files written before a crash in the middle of an update of another program are
// refused here rather than misread.
struct LoadedPennant {
    PennantImage image;
    PennantState state;
};
struct PennantLoad {
    std::optional<LoadedPennant> pennant;
    std::optional<PennantFileError> error;
};
PennantLoad ReadPennantFile(const std::string& path);
// The same checks on bytes already read; `path` only names the file in the message.
PennantLoad CheckPennantBytes(const std::string& path, core::Bytes bytes);

}  // namespace zephron::pennant
