/*
 * Splits a replay file into its game record and, for a file over 500 bytes, the raw pitcher record
 * that starts at byte 258, and joins the two back for writing. The second record is kept as stored
 * bytes, never decoded, and is always padded to 258 bytes.
 */
#include "core/replay_file.h"

namespace zephron::core {

ReplayFile DecodeReplayFile(const Bytes& bytes) {
    ReplayFile file;
    file.record = DecodeReplayRecord(bytes.data(), bytes.size());
    // A file of 501-516 bytes still gets a full second record with a zero tail; e.g. 510 bytes
    // gives 252 copied bytes and 6 zeros.
    if (bytes.size() > kReplayFileSecondRecordAfter) {
        Bytes second(kReplayRecordSize, 0);
        for (std::size_t i = 0; i < kReplayRecordSize && kReplayRecordSize + i < bytes.size(); ++i) {
            second[i] = bytes[kReplayRecordSize + i];
        }
        file.pitcherRecord = std::move(second);
    }
    return file;
}

std::optional<ReplayFile> ReadReplayFile(const std::string& path) {
    Bytes bytes;
    // Nothing past the two records is read (a replay file is at most 516 bytes).
    if (readDataFilePrefix(path, bytes, 2 * kReplayRecordSize) != ReadStatus::Ok)
        return std::nullopt;
    return DecodeReplayFile(bytes);
}

Bytes EncodeReplayFile(const ReplayFile& file) {
    Bytes bytes = EncodeReplayRecord(file.record);
    if (file.pitcherRecord) {
        Bytes second = *file.pitcherRecord;
        second.resize(kReplayRecordSize, 0);
        bytes.insert(bytes.end(), second.begin(), second.end());
    }
    return bytes;
}

bool WriteReplayFile(const std::string& path, const ReplayFile& file) {
    return writeFileAtomically(path, EncodeReplayFile(file));
}

}  // namespace zephron::core
