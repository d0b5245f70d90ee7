// The player file "PLAYER.DAT": 30 slots of 128 bytes, one player per slot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/binary_io.h"

namespace zephron::players {

constexpr std::size_t kPlayerSlotSize = 128;
constexpr int kPlayerSlots = 30;
constexpr int kPlayerNameMaxChars = 5;  // what the name boxes accept
constexpr int kHandicapMax = 1000;
constexpr char kSlotUsed = ' ';
constexpr char kSlotFree = '*';
inline constexpr char kVisitorName[] = "ビジター";

struct PlayerRecord {
    char slotMark = kSlotUsed;
    std::int16_t playerCode = 0;  // the slot (1-30) that holds the record; 0 for the visitor
    std::string playerName;       // UTF-8
    std::string faceFile;         // UTF-8 path, may be empty
    std::int16_t handicap = 0;

    bool operator==(const PlayerRecord&) const = default;
};

// The visitor values that apply when no registered player is current.
PlayerRecord VisitorPlayer();

// A record as stored: 9 bytes of fields plus the Shift-JIS name and face path.
core::Bytes EncodePlayerRecord(const PlayerRecord& record);
// Reads a slot; bytes past `size` read as zero.
PlayerRecord DecodePlayerRecord(const std::uint8_t* slot, std::size_t size);
// Whether a record fits its 128-byte slot.
bool FitsPlayerSlot(const PlayerRecord& record);

// A fresh file: slot 1 the visitor in use, slots 2-30 free (with the visitor's other fields).
core::Bytes NewPlayerFileBytes();

// One used slot of a file and the record it holds.
struct StoredPlayer {
    int slot = 0;
    PlayerRecord record;
};

// The used slots of a file image in slot order, at most 30 (the compacted player table).
std::vector<StoredPlayer> UsedPlayerSlots(const core::Bytes& file);
// The first free slot of 1-30; a slot beyond the end of the file holds no player and is free.
std::optional<int> FirstFreePlayerSlot(const core::Bytes& file);

// The most a player file holds: its 30 slots.
constexpr std::size_t kPlayerFileMaxSize = kPlayerSlots * kPlayerSlotSize;
// Whether `file` looks like a player file: within the size, and every slot in use holds a record
// that fits it (a ranking or replay file read as players does not).
bool LooksLikePlayerFile(const core::Bytes& file);
// Reads a player file: a regular file within the size that looks like one (else WrongKind).
core::ReadStatus ReadPlayerFile(const std::string& path, core::Bytes& file);

enum class RegisterResult { Registered, Full, FileError };
// Puts `record` in the first free slot (its code set to that slot) under the file's lock, so that
// two programs registering at once take different slots.
RegisterResult RegisterInFreeSlot(const std::string& path, PlayerRecord& record);

// File operations; each rewrite replaces the whole file through a temporary file, keeping the
// bytes of every other slot as they were. Each holds the file's lock from reading to writing and
// never writes over a file that is not a player file.
// CreatePlayerFile makes a new file only where nothing at all is (core::nothingAt).
bool CreatePlayerFile(const std::string& path);
bool WritePlayerSlot(const std::string& path, int slot, const PlayerRecord& record);
// Replaces the handicap of each (player code, handicap) pair in the slot named by the code.
bool SetPlayerHandicaps(const std::string& path, const std::vector<std::pair<int, int>>& handicaps);

// Leading and trailing spaces removed, as the name and path boxes are read.
std::string TrimSpaces(std::string_view text);

}  // namespace zephron::players
