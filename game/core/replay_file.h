// Replay files: record 1 is the game, record 2 (original pitcher games only) the pitcher.
#pragma once

#include <optional>
#include <string>

#include "core/replay_record.h"

namespace zephron::core {

// A file longer than this holds a second record.
constexpr std::size_t kReplayFileSecondRecordAfter = 500;

struct ReplayFile {
    ReplayRecord record;
    std::optional<Bytes> pitcherRecord;  // the 258 bytes of record 2, as stored
};

// Reads a replay file. A short file reads its missing bytes as zeros (and fails the check);
// nullopt only when the file cannot be read at all.
std::optional<ReplayFile> ReadReplayFile(const std::string& path);
ReplayFile DecodeReplayFile(const Bytes& bytes);

Bytes EncodeReplayFile(const ReplayFile& file);
// Replaces the file as a whole; false when it cannot be written.
bool WriteReplayFile(const std::string& path, const ReplayFile& file);

}  // namespace zephron::core
