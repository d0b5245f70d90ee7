// The original pitcher: a name and three percentage tables, kept as the one 258-byte record of
// a pitcher file (".PIT") and as record 2 of a replay of a game played against it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/binary_io.h"
#include "core/pitch_draw.h"

namespace zephron::pitchers {

constexpr std::size_t kPitcherRecordBytes = 258;
constexpr std::size_t kPitcherNameBytes = 20;
constexpr int kPowerBudget = 500;
constexpr int kSpeedRows = 8;
constexpr int kStopRows = 4;
constexpr int kSpecialRows = 10;

struct PitcherRecord {
    std::string name;  // UTF-8; at most 20 Shift-JIS bytes on disk, padded with spaces
    std::int16_t budget = kPowerBudget;
    // Ten slots each as stored; speed uses 0-7, stop 0-3, special 0-9.
    std::array<std::int16_t, 10> speed{};
    std::array<std::int16_t, 10> stop{};
    std::array<std::int16_t, 10> special{};
    std::int32_t creationDate = 0;  // day number
    double stamp = -1;              // UserStamp(author, creationDate); -1: no author

    // The name without the padding blanks.
    std::string trimmedName() const;
    // The tables the pitch draw reads.
    core::PitcherPercentages percentages() const;
};

core::Bytes EncodePitcherRecord(const PitcherRecord& record);
// Reads the first 258 bytes (missing bytes read as zero).
PitcherRecord DecodePitcherRecord(const core::Bytes& bytes);

// Why a pitcher cannot be played; nullopt when it can. Each percentage must lie in 0-100 and
// each of the three tables add up to exactly 100.
std::optional<std::string> PlayabilityProblem(const PitcherRecord& record);

struct PitcherFileRead {
    std::optional<PitcherRecord> record;
    std::string problem;  // the reason in the player's words when `record` is empty
};

// Reads a pitcher file: only a file of exactly 258 bytes holds a pitcher.
PitcherFileRead ReadPitcherFile(const std::string& path);
// Reads a pitcher file for play: as ReadPitcherFile, and its tables must be playable.
PitcherFileRead ReadPlayablePitcherFile(const std::string& path);
// Replaces the file as a whole with the one record; false when it cannot be written.
bool WritePitcherFile(const std::string& path, const PitcherRecord& record);

// The message of a pitcher file that cannot be played.
constexpr const char* kPitcherFileErrorTitle = "ピッチャーファイルエラー";

}  // namespace zephron::pitchers
