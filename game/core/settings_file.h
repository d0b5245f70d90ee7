// The settings file "ZEPHRON.INI": fixed 128-byte slots, record k at byte (k - 1) × 128.
//
// A text record is a 16-bit key followed by the value as a 16-bit byte length and that many
// Shift-JIS bytes. Records 11-20 are restart rows: fourteen 16-bit integers, the first the key.
// Everything is little-endian; the rest of a slot is written as zero bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/binary_io.h"
#include "core/simulate.h"

namespace zephron::core {

constexpr std::size_t kSettingsSlotSize = 128;
// Records past this many are not read: the game writes 35, at the positions of their keys.
constexpr std::size_t kSettingsMaxRecords = 1024;
// Key and length take 4 bytes of the slot; a longer value would run into the next record.
constexpr std::size_t kSettingsMaxTextBytes = kSettingsSlotSize - 4;
constexpr const char* kSettingsFileName = "ZEPHRON.INI";

// One level's restart setting (records 11-20).
struct RestartRecord {
    std::int16_t key = 0;                       // its record number: level + 10
    std::int16_t on = 0;                        // 1: the game restarts by itself at this level
    std::int16_t level = 0;                     // 1-10
    std::int16_t unused = 0;                    // kept as read
    std::array<std::int16_t, 10> thresholds{};  // minimum score after ball 1 … 10; 0 never triggers

    // The row written for a level whose record is missing: off, all thresholds 0.
    static RestartRecord Default(int level);
    // The thresholds in the form the restart rule takes (index 1-10).
    RestartThresholds toThresholds() const;
    bool operator==(const RestartRecord&) const = default;
};

constexpr std::size_t kRestartRecordSize = 28;

// A record as decoded from one slot: the key and either text (UTF-8) or a restart row.
struct SettingsRecord {
    int key = 0;
    std::string text;     // text records
    RestartRecord row{};  // restart records (keys 11-20)
};

// The bytes of one slot (128 bytes). Text is given as UTF-8 and stored as Shift-JIS; nullopt
// when it does not fit the slot or holds characters Shift-JIS cannot carry back unchanged.
std::optional<Bytes> EncodeTextRecord(int key, std::string_view utf8);
Bytes EncodeRestartRecord(const RestartRecord& row);

// Decodes one slot (shorter data reads as zeros). The key decides the layout: keys 11-20 are
// restart rows, anything else a text record. A length past the slot is cut at the slot's end.
SettingsRecord DecodeSettingsRecord(const std::uint8_t* data, std::size_t size);

// Every slot of the file in order, the last one possibly short. Empty when the file is missing
// or cannot be read.
std::vector<SettingsRecord> ReadSettingsRecords(const std::string& path);

// Writes the text record of `key` (1-35, not 11-20) into its slot, leaving every other slot as
// it was; creates the file when it is missing. False when the key or value cannot be stored or
// the file cannot be written.
bool WriteSetting(const std::string& path, int key, std::string_view utf8);

// Writes a restart row into the slot named by its key (11-20); false for any other key.
bool WriteRestartRecord(const std::string& path, const RestartRecord& row);

}  // namespace zephron::core
