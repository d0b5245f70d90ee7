// "IPADRS.DAT", the user's list of known opponents: 26-byte records numbered from 1, no header.
//   offset 0  1 byte   state: "1" in use, "0" deleted (the slot is reused)
//   offset 1  10 bytes name, Shift-JIS, padded with spaces
//   offset 11 15 bytes address in padded form
// List rows (lstIP1, lstIP2, the search payload) are the padded address, "|" and the 10-byte name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "network/model/ipv4_address.h"

namespace zephron::network {

constexpr std::size_t kOpponentRecordSize = 26;
constexpr std::size_t kOpponentNameBytes = 10;
inline constexpr const char* kOpponentFileName = "IPADRS.DAT";

struct OpponentRecord {
    char state = '1';
    std::string name;     // the 10 raw Shift-JIS bytes of the file
    std::string address;  // the 15 padded-form characters of the file
    bool inUse() const { return state == '1'; }
};

// The parts of a list row (UTF-8): the padded address and the name as stored.
std::string OpponentRow(const std::string& paddedAddress, const std::string& nameUtf8);
// The address of a row (its first 15 characters); nullopt when they are not a padded address.
std::optional<Ipv4> RowAddress(const std::string& rowUtf8);
// The name part of a row (characters 17 onward), trailing spaces removed.
std::string RowName(const std::string& rowUtf8);

class OpponentFile {
  public:
    explicit OpponentFile(std::string path) : path_(std::move(path)) {}

    // Every whole record of the file, deleted ones included; empty when the file is missing.
    std::vector<OpponentRecord> records() const;
    // The rows of the records in use, in file order.
    std::vector<std::string> rows() const;

    // Stores a new entry in the first slot not in use, or after the last record. The name is
    // trimmed and cut to 10 bytes without splitting a double-byte character.
    bool add(const std::string& nameUtf8, const Ipv4& address);
    // Marks the first record in use with this padded address as deleted; false when none is.
    bool remove(const std::string& paddedAddress);

    const std::string& path() const { return path_; }

  private:
    bool write(const std::vector<OpponentRecord>& records) const;
    std::string path_;
};

}  // namespace zephron::network
