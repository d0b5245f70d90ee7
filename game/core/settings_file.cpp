#include "core/settings_file.h"

#include <algorithm>
#include <filesystem>

#include "core/file_lock.h"
#include "core/settings_keys.h"
#include "core/sjis.h"

namespace zephron::core {
namespace {

// Writes `slot` at the record position of `key`, padding a short file with zeros up to it. The
// file is saved as every data file is: read and rewritten whole under its lock, through a new
// temporary file. A link in its place is refused (writing through it would replace whatever
// file it names), as is a folder, FIFO or device.
bool writeSlot(const std::string& path, int key, const Bytes& slot) {
    const DataFileLock lock(path);
    if (!lock.locked())
        return false;
    std::error_code ec;
    const auto kind = std::filesystem::symlink_status(pathFromUtf8(path), ec).type();
    if (kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::not_found)
        return false;
    Bytes file;
    const ReadStatus read = readDataFile(path, file, kSettingsMaxRecords * kSettingsSlotSize);
    if (read != ReadStatus::Ok && read != ReadStatus::Missing)
        return false;
    const std::size_t offset = static_cast<std::size_t>(key - 1) * kSettingsSlotSize;
    if (file.size() < offset + slot.size())
        file.resize(offset + slot.size(), 0);
    std::copy(slot.begin(), slot.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    return writeFileAtomically(path, file);
}

}  // namespace

RestartRecord RestartRecord::Default(int level) {
    RestartRecord row;
    row.key = static_cast<std::int16_t>(level + 10);
    row.level = static_cast<std::int16_t>(level);
    return row;
}

RestartThresholds RestartRecord::toThresholds() const {
    RestartThresholds t{};
    for (int ball = 1; ball <= 10; ++ball)
        t[ball] = thresholds[ball - 1];
    return t;
}

std::optional<Bytes> EncodeTextRecord(int key, std::string_view utf8) {
    const std::string bytes = sjis::fromUtf8(utf8);
    // A value that would come back different (a character the code page lacks) is refused
    // rather than stored wrong: a changed path would name another file.
    if (bytes.size() > kSettingsMaxTextBytes || sjis::toUtf8(bytes) != utf8)
        return std::nullopt;
    RecordWriter w;
    w.putI16(static_cast<std::int16_t>(key));
    w.putI16(static_cast<std::int16_t>(bytes.size()));
    w.putRaw(bytes);
    w.padTo(kSettingsSlotSize);
    return w.bytes();
}

Bytes EncodeRestartRecord(const RestartRecord& row) {
    RecordWriter w;
    w.putI16(row.key);
    w.putI16(row.on);
    w.putI16(row.level);
    w.putI16(row.unused);
    for (std::int16_t t : row.thresholds)
        w.putI16(t);
    w.padTo(kSettingsSlotSize);
    return w.bytes();
}

SettingsRecord DecodeSettingsRecord(const std::uint8_t* data, std::size_t size) {
    const std::size_t slot = std::min(size, kSettingsSlotSize);
    RecordReader r(data, slot);
    SettingsRecord record;
    record.key = r.i16();
    if (setting::IsRestartKey(record.key)) {
        record.row.key = static_cast<std::int16_t>(record.key);
        record.row.on = r.i16();
        record.row.level = r.i16();
        record.row.unused = r.i16();
        for (std::int16_t& t : record.row.thresholds)
            t = r.i16();
    } else {
        const auto length = static_cast<std::uint16_t>(r.i16());
        const std::size_t available = slot > r.position() ? slot - r.position() : 0;
        record.text = sjis::toUtf8(r.raw(std::min<std::size_t>(length, available)));
    }
    return record;
}

std::vector<SettingsRecord> ReadSettingsRecords(const std::string& path) {
    std::vector<SettingsRecord> records;
    // Only the records a key can name are read: a huge file costs no more than a right one.
    Bytes file;
    if (readDataFilePrefix(path, file, kSettingsMaxRecords * kSettingsSlotSize) != ReadStatus::Ok)
        return records;
    for (std::size_t at = 0; at < file.size(); at += kSettingsSlotSize)
        records.push_back(
            DecodeSettingsRecord(file.data() + at, std::min(kSettingsSlotSize, file.size() - at)));
    return records;
}

bool WriteSetting(const std::string& path, int key, std::string_view utf8) {
    if (!setting::IsTextKey(key))
        return false;
    const auto slot = EncodeTextRecord(key, utf8);
    return slot && writeSlot(path, key, *slot);
}

bool WriteRestartRecord(const std::string& path, const RestartRecord& row) {
    if (!setting::IsRestartKey(row.key))
        return false;
    return writeSlot(path, row.key, EncodeRestartRecord(row));
}

}  // namespace zephron::core
