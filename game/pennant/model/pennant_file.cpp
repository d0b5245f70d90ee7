/*
 * Encodes and decodes the pennant file's fixed-layout header and entry records, and keeps a whole
 * file in memory as a PennantImage addressed by 1-based slot number. Count characters turn small
 * integers into stored bytes with clamping, and foreign bytes into -1 on the way back. DeriveState
 * turns a decoded header into the participant count, the levels in use and the title point value.
 * ReadPennantFile bounds the read size, then CheckPennantBytes validates the header and, for a
 * non-merged pennant, checks that every slot of the roster and the started matches exists and
 * carries its match number.
 */
#include "pennant/model/pennant_file.h"

#include <algorithm>

namespace zephron::pennant {

// Clamps instead of failing: 12 is stored as 'X' and -3 as '0'.
char CountChar(int value) {
    if (value >= 10)
        return 'X';
    if (value <= 0)
        return '0';
    return static_cast<char>('0' + value);
}

int CountValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    // A lower-case 'x' also reads as 10, although CountChar only ever writes 'X'.
    if (c == 'X' || c == 'x')
        return 10;
    return -1;
}

int CountOrZero(char c) {
    // Turns the -1 of a foreign byte into 0, so a ' ' count reads as 0.
    return std::max(0, CountValue(c));
}

PennantHeader::PennantHeader() {
    levelFlags.fill('0');
    titleFlags.fill('0');
}

// The fields add up to exactly 40 bytes (kHeaderSize) and must stay in the same order as in
// DecodeHeader; putRecord zero-fills the rest of slot 1.
core::Bytes EncodeHeader(const PennantHeader& h) {
    core::RecordWriter w;
    w.putU8(static_cast<std::uint8_t>(h.participantCount));
    w.putI16(h.matchCount);
    w.putI16(h.matchesStarted);
    w.putU8(static_cast<std::uint8_t>(h.orderMode));
    w.putU8(static_cast<std::uint8_t>(h.levelMode));
    w.putU8(static_cast<std::uint8_t>(h.levelSplit));
    for (char c : h.levelFlags)
        w.putU8(static_cast<std::uint8_t>(c));
    w.putU8(static_cast<std::uint8_t>(h.titlePointsOn));
    w.putU8(static_cast<std::uint8_t>(h.levelHandicapOn));
    w.putU8(static_cast<std::uint8_t>(h.scoreHandicapOn));
    w.putU8(static_cast<std::uint8_t>(h.correctionWidth));
    w.putI16(h.redrawCount);
    for (char c : h.titleFlags)
        w.putU8(static_cast<std::uint8_t>(c));
    w.putU8(static_cast<std::uint8_t>(h.freeHandicapOn));
    w.putU8(static_cast<std::uint8_t>(h.lotteryDisplay));
    w.putU8(static_cast<std::uint8_t>(h.memoPaste));
    return w.bytes();
}

namespace {
char byteChar(core::RecordReader& r) {
    return static_cast<char>(r.u8());
}
}  // namespace

// Reads in EncodeHeader's order; CheckPennantBytes decodes through header() only after hasHeader
// has confirmed 40 bytes.
PennantHeader DecodeHeader(const std::uint8_t* data, std::size_t size) {
    core::RecordReader r(data, size);
    PennantHeader h;
    h.participantCount = byteChar(r);
    h.matchCount = r.i16();
    h.matchesStarted = r.i16();
    h.orderMode = byteChar(r);
    h.levelMode = byteChar(r);
    h.levelSplit = byteChar(r);
    for (char& c : h.levelFlags)
        c = byteChar(r);
    h.titlePointsOn = byteChar(r);
    h.levelHandicapOn = byteChar(r);
    h.scoreHandicapOn = byteChar(r);
    h.correctionWidth = byteChar(r);
    h.redrawCount = r.i16();
    for (char& c : h.titleFlags)
        c = byteChar(r);
    h.freeHandicapOn = byteChar(r);
    h.lotteryDisplay = byteChar(r);
    h.memoPaste = byteChar(r);
    return h;
}

// 2+2+1+8+1+2+1+2+5+2+2+2 bytes, which is kEntrySize (30); the date always takes 8 fixed bytes.
core::Bytes EncodeEntry(const PennantEntry& e) {
    core::RecordWriter w;
    w.putI16(e.matchNumber);
    w.putI16(e.playerCode);
    w.putU8(static_cast<std::uint8_t>(e.played));
    w.putFixed(e.date, 8);
    w.putU8(static_cast<std::uint8_t>(e.level));
    w.putI16(e.score);
    w.putU8(static_cast<std::uint8_t>(e.rank));
    w.putI16(e.winPoints);
    for (char c : {e.homeRuns, e.strongHits, e.hits, e.weakHits, e.misses})
        w.putU8(static_cast<std::uint8_t>(c));
    w.putI16(e.titlePoints);
    w.putI16(e.redrawsOrChance);
    w.putI16(e.handicap);
    return w.bytes();
}

// Must mirror EncodeEntry field for field; PennantImage::entry hands it exactly kEntrySize bytes.
PennantEntry DecodeEntry(const std::uint8_t* data, std::size_t size) {
    core::RecordReader r(data, size);
    PennantEntry e;
    e.matchNumber = r.i16();
    e.playerCode = r.i16();
    e.played = byteChar(r);
    e.date = r.raw(8);
    e.level = byteChar(r);
    e.score = r.i16();
    e.rank = byteChar(r);
    e.winPoints = r.i16();
    e.homeRuns = byteChar(r);
    e.strongHits = byteChar(r);
    e.hits = byteChar(r);
    e.weakHits = byteChar(r);
    e.misses = byteChar(r);
    e.titlePoints = r.i16();
    e.redrawsOrChance = r.i16();
    e.handicap = r.i16();
    return e;
}

int TitlePointValue(int matchesStarted) {
    // Computed as written, in floating point: half the matches, rounded half up.
    return static_cast<int>(static_cast<double>(matchesStarted) * 10.0 / 20.0 + 0.5);
}

PennantState DeriveState(const PennantHeader& header) {
    PennantState s;
    s.header = header;
    // A foreign count byte gives 0 participants here, and 'X' gives 10.
    s.participants = std::clamp(CountOrZero(header.participantCount), 0, kMaxParticipants);
    s.levelList.fill(-1);
    // Flag index 0 is skipped and only ten levels exist, so levelCount never runs past levelList;
    // flags '1' at levels 2 and 5 give {2, 5, -1, ...} with a count of 2.
    for (int level = 1; level <= 10; ++level) {
        if (header.levelFlags[static_cast<std::size_t>(level)] == '1')
            s.levelList[static_cast<std::size_t>(s.levelCount++)] = level;
    }
    s.titlePointValue = TitlePointValue(header.matchesStarted);
    return s;
}

PennantHeader PennantImage::header() const {
    return DecodeHeader(bytes_.data(), bytes_.size());
}

void PennantImage::setHeader(const PennantHeader& header) {
    putRecord(1, EncodeHeader(header));
}

int PennantImage::entrySlotCount() const {
    int count = 0;
    // Stops at the first slot whose record does not fit, so this counts the whole records from
    // slot 2 up to the file's end.
    while (hasEntry(count + 2))
        ++count;
    return count;
}

bool PennantImage::hasEntry(int slot) const {
    if (slot < 2)
        return false;
    // Slot s starts at (s-1)*128, so a 158-byte file holds slot 2 (128 + 30 = 158) but not slot 3;
    // the rest of a slot may be cut off.
    const std::size_t start = static_cast<std::size_t>(slot - 1) * kPennantSlotSize;
    return start + kEntrySize <= bytes_.size();
}

PennantEntry PennantImage::entry(int slot) const {
    // A slot past the end yields a default entry rather than an error.
    if (!hasEntry(slot))
        return PennantEntry{};
    const std::size_t start = static_cast<std::size_t>(slot - 1) * kPennantSlotSize;
    return DecodeEntry(bytes_.data() + start, kEntrySize);
}

void PennantImage::setEntry(int slot, const PennantEntry& entry) {
    putRecord(slot, EncodeEntry(entry));
}

std::vector<PennantEntry> PennantImage::entries() const {
    std::vector<PennantEntry> all;
    const int count = entrySlotCount();
    all.reserve(static_cast<std::size_t>(count));
    for (int slot = 2; slot < count + 2; ++slot)
        all.push_back(entry(slot));
    return all;
}

// Grows the file only to the end of the record, padding any gap with zeros, then zeroes the rest
// of the slot only as far as the file already reaches; writing slot 3 into a 158-byte file gives
// 286 bytes, with 158-255 zeroed.
void PennantImage::putRecord(int slot, const core::Bytes& record) {
    const std::size_t start = static_cast<std::size_t>(slot - 1) * kPennantSlotSize;
    const std::size_t slotEnd = start + kPennantSlotSize;
    if (bytes_.size() < start + record.size())
        bytes_.resize(start + record.size(), 0);
    std::copy(record.begin(), record.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(start));
    const std::size_t zeroEnd = std::min(slotEnd, bytes_.size());
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(start + record.size()),
              bytes_.begin() + static_cast<std::ptrdiff_t>(zeroEnd), 0);
}

namespace {

constexpr char kErrorTitle[] = "ペナントデータファイルエラー";

// The message text is the path, a newline and the reason.
PennantLoad fail(const std::string& path, const std::string& why) {
    PennantLoad load;
    load.error = PennantFileError{kErrorTitle, path + "\n" + why};
    return load;
}

}  // namespace

PennantLoad ReadPennantFile(const std::string& path) {
    core::Bytes bytes;
    // The read itself is capped at the merged maximum, so a larger file is refused before its
    // bytes are kept.
    const core::ReadStatus status = core::readDataFile(path, bytes, kMergedPennantFileMaxSize);
    const auto tooLarge = [&path](std::size_t slots) {
        return fail(path, "ペナントデータファイルではありません（" + std::to_string(slots) +
                              "レコードを超えています）");
    };
    if (status == core::ReadStatus::TooLarge)
        return tooLarge(kMergedPennantMaxSlots);
    if (status != core::ReadStatus::Ok)
        return fail(path, "ペナントデータファイルを読み込めません（" + core::ReadStatusText(status) + "）");
    // Only a merged statistics file is longer than the longest league.
    if (bytes.size() > kPennantFileMaxSize &&
        DecodeHeader(bytes.data(), bytes.size()).participantCount != '0')
        return tooLarge(kPennantMaxSlots);
    // A file within the single-league size, or a larger merged one, moves on to the content
    // checks.
    return CheckPennantBytes(path, std::move(bytes));
}

PennantLoad CheckPennantBytes(const std::string& path, core::Bytes bytes) {
    PennantImage image(std::move(bytes));
    if (!image.hasHeader())
        return fail(path, "ペナントデータファイルではないか、壊れています（ヘッダーが足りません）");
    const PennantHeader header = image.header();
    // CountValue rather than CountOrZero, so a foreign participant byte is refused instead of
    // being read as 0.
    const int count = CountValue(header.participantCount);
    if (count < 0 || header.matchCount < 0 || header.matchesStarted < 0 ||
        header.matchesStarted > header.matchCount)
        return fail(path, "ペナントデータファイルではないか、壊れています（ヘッダーの値が正しくありません）");
    const PennantState state = DeriveState(header);
    const int p = state.participants;
    // A merged file has 0 participants, so none of its slots are checked.
    if (p > 0) {
        // Covers match 0 (the roster) through matchesStarted inclusive; with P = 4, position 1 of
        // match 2 is slot 2*4 + 1 + 2 = 11.
        for (int match = 0; match <= header.matchesStarted; ++match) {
            for (int i = 0; i < p; ++i) {
                const int slot = MatchSlot(match, p, i);
                if (!image.hasEntry(slot)) {
                    // This break leaves only the inner loop, but with matchesStarted 0 the outer
                    // loop ends as well.
                    if (match == 0 && header.matchesStarted == 0 && image.entrySlotCount() == 0)
                        break;  // a header written before its roster: a pennant being created
                    return fail(path, "ペナントデータファイルが途中で切れています（第" +
                                          std::to_string(match) + "試合の記録が足りません）");
                }
                // A record in the wrong place shows up as a stored match number that differs from
                // the match whose slot it fills.
                if (image.entry(slot).matchNumber != match)
                    return fail(path, "ペナントデータファイルが壊れています（第" + std::to_string(match) +
                                          "試合の記録の位置が正しくありません）");
            }
        }
    }
    PennantLoad load;
    load.pennant = LoadedPennant{std::move(image), state};
    return load;
}

}  // namespace zephron::pennant
