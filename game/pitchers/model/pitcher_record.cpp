/*
 * Converts a pitcher between PitcherRecord and its fixed-size file record, and judges whether it
 * can be played. EncodePitcherRecord and DecodePitcherRecord walk the same field order (name,
 * budget, the three ten-slot tables, creation date, stamp), so both must change together.
 * ReadPitcherFile checks only the size before decoding, ReadPlayablePitcherFile adds the table
 * rules, and WritePitcherFile writes the encoded bytes.
 */
#include "pitchers/model/pitcher_record.h"

#include <filesystem>

#include "core/sjis.h"

namespace zephron::pitchers {
namespace {

std::string trimBlanks(const std::string& s) {
    // Also strips CR and LF, so a name of only blanks and line breaks trims to empty.
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

template <std::size_t N>
void putTable(core::RecordWriter& w, const std::array<std::int16_t, N>& table) {
    // All N slots are written, including those past a table's used rows.
    for (std::int16_t v : table)
        w.putI16(v);
}

template <std::size_t N>
void readTable(core::RecordReader& r, std::array<std::int16_t, N>& table) {
    for (std::int16_t& v : table)
        v = r.i16();
}

// The first value outside 0-100 is reported before the sum; the sum covers only the first `rows`
// slots, so unused slots never count. Example: 60, 50, 0, … is in range but totals 110, and the
// message carries "110".
std::optional<std::string> tableProblem(const char* tableName, const std::int16_t* values, int rows) {
    int sum = 0;
    for (int i = 0; i < rows; ++i) {
        if (values[i] < 0 || values[i] > 100)
            return std::string(tableName) + "の割り振りに0～100％でない値があります";
        sum += values[i];
    }
    if (sum != 100)
        return std::string(tableName) + "の割り振りの合計が100％ではありません（" + std::to_string(sum) +
               "％）";
    return std::nullopt;
}

}  // namespace

std::string PitcherRecord::trimmedName() const {
    return trimBlanks(name);
}

core::PitcherPercentages PitcherRecord::percentages() const {
    core::PitcherPercentages p;
    // Only the used rows are copied.
    for (int i = 0; i < kSpeedRows; ++i)
        p.speed[i] = speed[i];
    for (int i = 0; i < kStopRows; ++i)
        p.stop[i] = stop[i];
    for (int i = 0; i < kSpecialRows; ++i)
        p.special[i] = special[i];
    return p;
}

core::Bytes EncodePitcherRecord(const PitcherRecord& record) {
    core::RecordWriter w;
    const std::string sjisName = core::sjis::fromUtf8(record.name);
    // A double-byte character that would be cut in half is left out whole.
    w.putFixed(std::string_view(sjisName).substr(0, core::sjis::prefixLength(sjisName, kPitcherNameBytes)),
               kPitcherNameBytes);
    w.putI16(record.budget);
    putTable(w, record.speed);
    putTable(w, record.stop);
    putTable(w, record.special);
    w.putI32(record.creationDate);
    w.putF64(record.stamp);
    // Padded to the full kPitcherRecordBytes, the size ReadPitcherFile demands.
    w.padTo(kPitcherRecordBytes);
    return w.bytes();
}

PitcherRecord DecodePitcherRecord(const core::Bytes& bytes) {
    // A longer buffer is read only up to the record size.
    core::RecordReader r(bytes.data(), std::min(bytes.size(), kPitcherRecordBytes));
    PitcherRecord record;
    record.name = core::sjis::toUtf8(r.raw(kPitcherNameBytes));
    // The stored budget is read, but the editor writes kPowerBudget whatever it was.
    record.budget = r.i16();
    readTable(r, record.speed);
    readTable(r, record.stop);
    readTable(r, record.special);
    record.creationDate = r.i32();
    record.stamp = r.f64();
    return record;
}

std::optional<std::string> PlayabilityProblem(const PitcherRecord& record) {
    if (auto p = tableProblem("スピード", record.speed.data(), kSpeedRows))
        return p;
    if (auto p = tableProblem("ストップ", record.stop.data(), kStopRows))
        return p;
    return tableProblem("特殊", record.special.data(), kSpecialRows);
}

PitcherFileRead ReadPitcherFile(const std::string& path) {
    PitcherFileRead result;
    std::error_code ec;
    // The error_code form keeps a missing file from throwing; that error is reported as an
    // unreadable file.
    const auto size = std::filesystem::file_size(core::pathFromUtf8(path), ec);
    core::Bytes bytes;
    if (ec || !core::readFile(path, bytes)) {
        result.problem = "ピッチャーファイルを読み込めませんでした";
        return result;
    }
    // Both the size on disk and the bytes read must equal the record size; a 300-byte file is
    // refused with the size message rather than decoded.
    if (size != kPitcherRecordBytes || bytes.size() != kPitcherRecordBytes) {
        result.problem = "ピッチャーファイルではありません（大きさが" + std::to_string(kPitcherRecordBytes) +
                         "バイトではありません）";
        return result;
    }
    // The tables are not checked here; the editor takes any values and normalises them.
    result.record = DecodePitcherRecord(bytes);
    return result;
}

PitcherFileRead ReadPlayablePitcherFile(const std::string& path) {
    PitcherFileRead result = ReadPitcherFile(path);
    if (result.record) {
        // A record that fails the table rules is dropped, and the rule's message becomes the
        // problem.
        if (auto problem = PlayabilityProblem(*result.record)) {
            result.record.reset();
            result.problem = *problem;
        }
    }
    return result;
}

bool WritePitcherFile(const std::string& path, const PitcherRecord& record) {
    // The result of core::writeFileAtomically is passed straight through.
    return core::writeFileAtomically(path, EncodePitcherRecord(record));
}

}  // namespace zephron::pitchers
