#include "players/model/player_file.h"

#include <algorithm>

#include "core/file_lock.h"
#include "core/sjis.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

std::size_t slotOffset(int slot) {
    return static_cast<std::size_t>(slot - 1) * kPlayerSlotSize;
}

int slotsIn(const Bytes& file) {
    // A last slot cut short still counts: its missing bytes read as zero.
    return static_cast<int>((file.size() + kPlayerSlotSize - 1) / kPlayerSlotSize);
}

PlayerRecord recordAt(const Bytes& file, int slot) {
    const std::size_t offset = slotOffset(slot);
    if (offset >= file.size())
        return DecodePlayerRecord(nullptr, 0);
    return DecodePlayerRecord(file.data() + offset, std::min(kPlayerSlotSize, file.size() - offset));
}

void putText(RecordWriter& w, const std::string& utf8) {
    const std::string bytes = sjis::fromUtf8(utf8);
    w.putI16(static_cast<std::int16_t>(bytes.size()));
    w.putRaw(bytes);
}

std::string getText(RecordReader& rd) {
    const auto length = static_cast<std::uint16_t>(rd.i16());
    return sjis::toUtf8(rd.raw(length));
}

// Writes `record` over slot `slot` of `image`, growing the image to hold the whole slot. A record
// longer than its slot is refused rather than spilled into the next slot or past the image.
bool patchSlot(Bytes& image, int slot, const PlayerRecord& record) {
    const Bytes bytes = EncodePlayerRecord(record);
    if (bytes.size() > kPlayerSlotSize)
        return false;
    const std::size_t offset = slotOffset(slot);
    if (image.size() < offset + kPlayerSlotSize)
        image.resize(offset + kPlayerSlotSize, 0);
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

// Where a used slot keeps its handicap (after the name and face texts), if the slot's lengths leave
// room for it inside the slot; a free slot holds no player and a damaged one no trustworthy place.
std::optional<std::size_t> handicapOffset(const Bytes& image, int slot) {
    const std::size_t offset = slotOffset(slot);
    if (offset >= image.size() || image[offset] == static_cast<std::uint8_t>(kSlotFree))
        return std::nullopt;
    RecordReader rd(image.data() + offset, std::min(kPlayerSlotSize, image.size() - offset));
    rd.skip(3);
    const auto nameLength = static_cast<std::uint16_t>(rd.i16());
    rd.skip(nameLength);
    const auto faceLength = static_cast<std::uint16_t>(rd.i16());
    const std::size_t within = 7u + nameLength + faceLength;
    if (within + 2 > kPlayerSlotSize)
        return std::nullopt;
    return offset + within;
}

// Reads the file under its lock, lets `edit` change the image and saves it. A missing file
// starts empty when `createMissing`.
template <typename Edit>
bool rewriteLocked(const std::string& path, bool createMissing, Edit&& edit) {
    const DataFileLock lock(path);
    if (!lock.locked())
        return false;
    Bytes image;
    const ReadStatus read = ReadPlayerFile(path, image);
    if (read != ReadStatus::Ok && !(createMissing && read == ReadStatus::Missing))
        return false;
    if (!edit(image))
        return false;
    return writeFileAtomically(path, image);
}

}  // namespace

bool LooksLikePlayerFile(const Bytes& file) {
    if (file.size() > kPlayerFileMaxSize)
        return false;
    const int slots = slotsIn(file);
    for (int slot = 1; slot <= slots; ++slot) {
        if (file[slotOffset(slot)] != static_cast<std::uint8_t>(kSlotFree) && !handicapOffset(file, slot))
            return false;
    }
    return true;
}

ReadStatus ReadPlayerFile(const std::string& path, Bytes& file) {
    const ReadStatus status = readDataFile(path, file, kPlayerFileMaxSize);
    if (status == ReadStatus::Ok && !LooksLikePlayerFile(file)) {
        file.clear();
        return ReadStatus::WrongKind;
    }
    return status;
}

RegisterResult RegisterInFreeSlot(const std::string& path, PlayerRecord& record) {
    if (!FitsPlayerSlot(record))
        return RegisterResult::FileError;
    bool full = false;
    const bool saved = rewriteLocked(path, false, [&](Bytes& image) {
        const auto slot = FirstFreePlayerSlot(image);
        full = !slot;
        if (full)
            return false;
        record.playerCode = static_cast<std::int16_t>(*slot);
        return patchSlot(image, *slot, record);
    });
    return saved ? RegisterResult::Registered : full ? RegisterResult::Full : RegisterResult::FileError;
}

PlayerRecord VisitorPlayer() {
    PlayerRecord visitor;
    visitor.playerName = kVisitorName;
    return visitor;
}

Bytes EncodePlayerRecord(const PlayerRecord& record) {
    RecordWriter w;
    w.putU8(static_cast<std::uint8_t>(record.slotMark));
    w.putI16(record.playerCode);
    putText(w, record.playerName);
    putText(w, record.faceFile);
    w.putI16(record.handicap);
    return w.bytes();
}

PlayerRecord DecodePlayerRecord(const std::uint8_t* slot, std::size_t size) {
    RecordReader rd(slot, size);
    PlayerRecord record;
    record.slotMark = static_cast<char>(rd.u8());
    record.playerCode = rd.i16();
    record.playerName = getText(rd);
    record.faceFile = getText(rd);
    record.handicap = rd.i16();
    return record;
}

bool FitsPlayerSlot(const PlayerRecord& record) {
    return EncodePlayerRecord(record).size() <= kPlayerSlotSize;
}

Bytes NewPlayerFileBytes() {
    Bytes image;
    PlayerRecord record = VisitorPlayer();
    record.playerCode = 1;
    for (int slot = 1; slot <= kPlayerSlots; ++slot) {
        record.slotMark = slot == 1 ? kSlotUsed : kSlotFree;
        patchSlot(image, slot, record);
    }
    return image;
}

std::vector<StoredPlayer> UsedPlayerSlots(const Bytes& file) {
    std::vector<StoredPlayer> used;
    const int slots = slotsIn(file);
    for (int slot = 1; slot <= slots && used.size() < kPlayerSlots; ++slot) {
        PlayerRecord record = recordAt(file, slot);
        if (record.slotMark != kSlotFree)
            used.push_back({slot, std::move(record)});
    }
    return used;
}

std::optional<int> FirstFreePlayerSlot(const Bytes& file) {
    const int slots = slotsIn(file);
    for (int slot = 1; slot <= kPlayerSlots; ++slot) {
        if (slot > slots)
            return slot;
        // Only the mark is needed; the rest of a free slot may hold anything.
        if (file[slotOffset(slot)] == static_cast<std::uint8_t>(kSlotFree))
            return slot;
    }
    return std::nullopt;
}

bool CreatePlayerFile(const std::string& path) {
    const DataFileLock lock(path);
    return lock.locked() && nothingAt(path) && writeFileAtomically(path, NewPlayerFileBytes());
}

bool WritePlayerSlot(const std::string& path, int slot, const PlayerRecord& record) {
    if (slot < 1 || !FitsPlayerSlot(record))
        return false;
    return rewriteLocked(path, true, [&](Bytes& image) { return patchSlot(image, slot, record); });
}

bool SetPlayerHandicaps(const std::string& path, const std::vector<std::pair<int, int>>& handicaps) {
    return rewriteLocked(path, false, [&](Bytes& image) {
        for (const auto& [code, handicap] : handicaps) {
            if (code < 1 || code > kPlayerSlots)
                continue;
            // Only the two handicap bytes change, so every other byte of the slot stays as stored
            // (a name that is not valid Shift-JIS is not re-encoded).
            const auto at = handicapOffset(image, code);
            if (!at)
                continue;
            if (image.size() < *at + 2)
                image.resize(slotOffset(code) + kPlayerSlotSize, 0);
            RecordWriter w;
            w.putI16(static_cast<std::int16_t>(handicap));
            const Bytes bytes = w.bytes();
            std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(*at));
        }
        return true;
    });
}

std::string TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace zephron::players
