/*
 * Reads and rewrites the fixed-record opponent file, and turns records into the list rows that the
 * dialogs show. Every change reads all records, edits them in memory and writes the whole file
 * back in one call. Rows join the padded address and the UTF-8 name with "|". RowAddress and
 * RowName split a row by fixed position.
 */
#include "network/model/opponent_file.h"

#include "core/binary_io.h"
#include "core/sjis.h"

namespace zephron::network {
namespace {

// Only the space character is trimmed, not tabs or full-width spaces.
std::string trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

std::string OpponentRow(const std::string& paddedAddress, const std::string& nameUtf8) {
    return paddedAddress + "|" + nameUtf8;
}

std::optional<Ipv4> RowAddress(const std::string& rowUtf8) {
    // A row shorter than the address field has no address.
    if (rowUtf8.size() < kAddressFieldLength)
        return std::nullopt;
    return ParsePadded(std::string_view(rowUtf8).substr(0, kAddressFieldLength));
}

std::string RowName(const std::string& rowUtf8) {
    // The name starts after the address field and its one-character separator, so a row that ends
    // at the separator gives an empty name.
    if (rowUtf8.size() <= kAddressFieldLength + 1)
        return {};
    std::string name = rowUtf8.substr(kAddressFieldLength + 1);
    // Only the trailing padding is stripped; leading spaces of a stored name are kept.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::vector<OpponentRecord> OpponentFile::records() const {
    std::vector<OpponentRecord> out;
    core::Bytes bytes;
    // A file that cannot be read gives an empty list, the same as an empty file.
    if (!core::readFile(path_, bytes))
        return out;
    // Only whole records are read: a 60-byte file gives two 26-byte records, and the last 8 bytes
    // are ignored.
    for (std::size_t at = 0; at + kOpponentRecordSize <= bytes.size(); at += kOpponentRecordSize) {
        core::RecordReader reader(bytes.data() + at, kOpponentRecordSize);
        OpponentRecord record;
        record.state = static_cast<char>(reader.u8());
        record.name = reader.raw(kOpponentNameBytes);
        record.address = reader.raw(kAddressFieldLength);
        out.push_back(std::move(record));
    }
    return out;
}

std::vector<std::string> OpponentFile::rows() const {
    std::vector<std::string> out;
    for (const OpponentRecord& record : records()) {
        if (record.inUse())
            out.push_back(OpponentRow(record.address, core::sjis::toUtf8(record.name)));
    }
    return out;
}

bool OpponentFile::add(const std::string& nameUtf8, const Ipv4& address) {
    std::vector<OpponentRecord> all = records();
    OpponentRecord entry;
    const std::string name = core::sjis::fromUtf8(trimSpaces(nameUtf8));
    // prefixLength cuts the name so no double-byte character is split, then the name is padded to
    // 10 bytes with spaces.
    entry.name = name.substr(0, core::sjis::prefixLength(name, kOpponentNameBytes));
    entry.name.resize(kOpponentNameBytes, ' ');
    entry.address = address.padded();
    // The first deleted slot is reused; only when every slot is in use does the entry go after the
    // last record.
    std::size_t slot = 0;
    while (slot < all.size() && all[slot].inUse())
        ++slot;
    if (slot == all.size())
        all.push_back(entry);
    else
        all[slot] = entry;
    // The entry's state keeps its default "1", so it is in use from this write on.
    return write(all);
}

bool OpponentFile::remove(const std::string& paddedAddress) {
    std::vector<OpponentRecord> all = records();
    for (OpponentRecord& record : all) {
        // Only the first matching record is marked deleted; a second record with the same address
        // stays in the list.
        if (record.inUse() && record.address == paddedAddress) {
            record.state = '0';
            return write(all);
        }
    }
    // When nothing matches, the file is not rewritten.
    return false;
}

bool OpponentFile::write(const std::vector<OpponentRecord>& all) const {
    core::RecordWriter writer;
    for (const OpponentRecord& record : all) {
        writer.putU8(static_cast<std::uint8_t>(record.state));
        writer.putFixed(record.name, kOpponentNameBytes);
        writer.putFixed(record.address, kAddressFieldLength);
    }
    // Deleted records are written back too, so slot numbers and file order stay as they were.
    return core::writeFileAtomically(path_, writer.bytes());
}

}  // namespace zephron::network
