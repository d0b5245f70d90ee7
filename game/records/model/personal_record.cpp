/*
 * Reads and writes the per-player record files: ten 128-byte slots, one per level, each opening
 * with a 77-byte encoded record. Each change is a read-modify-write of one slot. The keeper locks
 * the file and reads it, with a missing file reading as initial levels. It then updates one
 * level's record and writes the whole file back through WritePersonalLevel, which first fills out
 * a short file. CountGameStart must come before RecordGameResult, because it stores the start
 * level that the result is checked against and written to.
 */
#include "records/model/personal_record.h"

#include <algorithm>
#include <limits>

#include "core/file_lock.h"
#include "core/judgment.h"
#include "records/model/record_file_name.h"

using namespace zephron::core;

namespace zephron::records {
namespace {

// Level 1 starts at byte 0, level 3 at byte 256.
std::size_t slotStart(int level) {
    return static_cast<std::size_t>(level - 1) * kPersonalSlotSize;
}

Bytes initialSlot(int level) {
    Bytes slot = EncodePersonalLevelRecord(PersonalLevelRecord::Initial(level));
    // The zero bytes fill 77-127 of the slot, past the encoded record.
    slot.resize(kPersonalSlotSize, 0);
    return slot;
}

// Gives a short file all ten slots: a slot too short to hold its record becomes that level's
// initial slot, one that holds its record is padded with zero bytes.
void fillOut(Bytes& file) {
    for (int level = 1; level <= kPersonalLevels; ++level) {
        const std::size_t start = slotStart(level);
        if (file.size() >= start + kPersonalSlotSize)
            continue;
        // For slot 2 at bytes 128-255: a 200-byte file cannot hold its record (needs 205), so it
        // is cut to 128 and an initial slot is appended. A 210-byte file is padded to 256 instead.
        // Either way every later level then takes the initial branch.
        if (file.size() < start + kPersonalRecordSize) {
            file.resize(start);
            const Bytes slot = initialSlot(level);
            file.insert(file.end(), slot.begin(), slot.end());
        } else {
            file.resize(start + kPersonalSlotSize, 0);
        }
    }
}

// The file as it stands, or nothing at all when it is missing; false when it cannot be read.
bool readOrEmpty(const std::string& path, Bytes& file) {
    // Cleared first so a missing file leaves nothing from the caller's buffer behind.
    file.clear();
    const ReadStatus status = readDataFile(path, file, kPersonalFileMaxSize);
    return status == ReadStatus::Ok || status == ReadStatus::Missing;
}

std::int16_t toInt16(int v) {
    // Scores outside 16 bits saturate instead of wrapping: 40000 becomes 32767.
    return static_cast<std::int16_t>(std::clamp(v, int{std::numeric_limits<std::int16_t>::min()},
                                                int{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace

PersonalLevelRecord PersonalLevelRecord::Initial(int level) {
    PersonalLevelRecord record;
    // Only the level code varies by level. The best of -999 and worst of 9999 make the first added
    // game both best and worst.
    record.levelCode = LevelCodeFor(level);
    return record;
}

Bytes EncodePersonalLevelRecord(const PersonalLevelRecord& r) {
    // Field order is the file layout: 1 + 8 + 2 + 2 + 8 × 8 = 77 bytes, matching
    // kPersonalRecordSize. DecodePersonalLevelRecord reads in this same order, so both change
    // together.
    RecordWriter w;
    w.putU8(static_cast<std::uint8_t>(r.levelCode));
    w.putF64(r.gamesCompleted);
    w.putI16(r.bestScore);
    w.putI16(r.worstScore);
    w.putF64(r.totalScore);
    w.putF64(r.chancePoints);
    w.putF64(r.homeRuns);
    w.putF64(r.strongHits);
    w.putF64(r.hits);
    w.putF64(r.weakHits);
    w.putF64(r.misses);
    w.putF64(r.gamesStarted);
    return w.bytes();
}

PersonalLevelRecord DecodePersonalLevelRecord(const std::uint8_t* data, std::size_t size) {
    RecordReader r(data, std::min(size, kPersonalRecordSize));
    PersonalLevelRecord record;
    record.levelCode = static_cast<char>(r.u8());
    record.gamesCompleted = r.f64();
    record.bestScore = r.i16();
    record.worstScore = r.i16();
    record.totalScore = r.f64();
    record.chancePoints = r.f64();
    record.homeRuns = r.f64();
    record.strongHits = r.f64();
    record.hits = r.f64();
    record.weakHits = r.f64();
    record.misses = r.f64();
    record.gamesStarted = r.f64();
    return record;
}

Bytes InitialPersonalFile() {
    Bytes file;
    // An empty file makes every slot short, so all ten become initial slots: 1280 bytes.
    fillOut(file);
    return file;
}

bool CreatePersonalFile(const std::string& path) {
    const DataFileLock lock(path);
    // Writes only while the lock is held. A lock not taken returns false and leaves the file as it
    // was.
    return lock.locked() && writeFileAtomically(path, InitialPersonalFile());
}

namespace {

PersonalLevels levelsOf(const Bytes& file) {
    PersonalLevels levels;
    for (int level = 1; level <= kPersonalLevels; ++level) {
        const std::size_t start = slotStart(level);
        // A slot decodes once its 77 record bytes are present, even without the full 128.
        levels[level] = file.size() >= start + kPersonalRecordSize
                            ? DecodePersonalLevelRecord(file.data() + start, kPersonalRecordSize)
                            : PersonalLevelRecord::Initial(level);
    }
    return levels;
}

// The levels as stored, or the initial ones for a file not made yet (WritePersonalLevel makes it).
std::optional<PersonalLevels> levelsOrInitial(const std::string& path) {
    Bytes file;
    if (!readOrEmpty(path, file))
        return std::nullopt;
    return levelsOf(file);
}

}  // namespace

std::optional<PersonalLevels> ReadPersonalFile(const std::string& path) {
    Bytes file;
    if (!readFile(path, file, kPersonalFileMaxSize))
        return std::nullopt;
    return levelsOf(file);
}

bool WritePersonalLevel(const std::string& path, int level, const PersonalLevelRecord& record) {
    // Checked before slotStart, which would otherwise give an offset outside the ten slots.
    if (level < 1 || level > kPersonalLevels)
        return false;
    Bytes file;
    if (!readOrEmpty(path, file))
        return false;
    // After fillOut the slot exists in full, so the 77-byte copy stays in bounds. The slot's
    // remaining bytes and anything past slot 10 keep their values. No lock is taken here; the
    // keeper holds one across its read and this write.
    fillOut(file);
    const Bytes bytes = EncodePersonalLevelRecord(record);
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(slotStart(level)));
    return writeFileAtomically(path, file);
}

FinishedGame FinishedGameOf(int ballsLeft, const ReplayRecord& replay, const RankingEntry& entry,
                            int scoreHandicap) {
    FinishedGame game;
    game.level = LevelFromCode(replay.levelCode);
    game.score = replay.finalScore - scoreHandicap;
    game.points = entry.points;
    // A game ended with 3 balls left threw 7; the clamp keeps any count within 0-10.
    game.ballsThrown = std::clamp(10 - ballsLeft, 0, 10);
    return game;
}

void AddGame(PersonalLevelRecord& record, const FinishedGame& game) {
    // Clamped once so best, worst and total all use the same value.
    const std::int16_t score = toInt16(game.score);
    record.gamesCompleted += 1;
    record.bestScore = std::max(record.bestScore, score);
    record.worstScore = std::min(record.worstScore, score);
    record.totalScore += score;
    const int thrown = std::clamp(game.ballsThrown, 0, 10);
    // Chance points come only from a game that reached its tenth ball.
    if (thrown == 10)
        record.chancePoints += game.points[10];
    for (int ball = 1; ball <= thrown; ++ball) {
        // The flag marks the tenth ball for ClassifyPoints; balls after `thrown` are never looked
        // at.
        switch (ClassifyPoints(game.points[ball], ball == 10)) {
            case PointClass::Miss:
                record.misses += 1;
                break;
            case PointClass::WeakHit:
                record.weakHits += 1;
                break;
            case PointClass::Hit:
                record.hits += 1;
                break;
            case PointClass::StrongHit:
                record.strongHits += 1;
                break;
            case PointClass::HomeRun:
                record.homeRuns += 1;
                break;
        }
    }
}

Message LevelMismatchMessage(int startLevel, int endLevel) {
    Message m;
    m.title = "成績書き込みエラー";
    m.text = "ゲーム開始時と終了時のレベルが違います。\r\n作者に状況を報告して下さい。\r\nスタートレベル" +
             std::to_string(startLevel) + " エンドレベル" + std::to_string(endLevel);
    m.icon = MessageIcon::Error;
    m.systemModal = true;
    return m;
}

PersonalRecordKeeper::PersonalRecordKeeper(std::string programFolder, Prompter& prompter)
    : folder_(std::move(programFolder)), prompter_(prompter) {}

std::string PersonalRecordKeeper::pathFor(std::string_view playerName) const {
    return RecordFilePath(folder_, playerName);
}

bool PersonalRecordKeeper::CountGameStart(std::string_view playerName, int level) {
    // Stored before the range check, so even an invalid level is what RecordGameResult compares
    // with.
    startLevel_ = static_cast<std::int16_t>(level);
    if (level < 1 || level > kPersonalLevels)
        return false;
    const std::string path = pathFor(playerName);
    // The lock lives until return, covering both the read and WritePersonalLevel.
    const DataFileLock lock(path);
    if (!lock.locked())
        return false;
    const auto levels = levelsOrInitial(path);
    if (!levels)
        return false;
    PersonalLevelRecord record = (*levels)[level];
    record.gamesStarted += 1;
    return WritePersonalLevel(path, level, record);
}

PersonalRecordKeeper::Outcome PersonalRecordKeeper::RecordGameResult(std::string_view playerName,
                                                                     const FinishedGame& game) {
    // Checked first. Without an earlier CountGameStart the start level is 0, so a level-3 game
    // reports start 0, end 3 and writes nothing.
    if (game.level != startLevel_) {
        prompter_.ask(LevelMismatchMessage(startLevel_, game.level));
        return Outcome::LevelMismatch;
    }
    // Reached only when both levels match, such as both 0 or both 11, which have no slot.
    if (startLevel_ < 1 || startLevel_ > kPersonalLevels)
        return Outcome::FileError;
    const std::string path = pathFor(playerName);
    const DataFileLock lock(path);
    if (!lock.locked())
        return Outcome::FileError;
    const auto levels = levelsOrInitial(path);
    if (!levels)
        return Outcome::FileError;
    PersonalLevelRecord record = (*levels)[startLevel_];
    AddGame(record, game);
    return WritePersonalLevel(path, startLevel_, record) ? Outcome::Recorded : Outcome::FileError;
}

bool PersonalRecordKeeper::ClearPersonalRecords(std::string_view playerName) {
    // Replaces the whole file with the 1280 initial bytes, so bytes past the ten slots are dropped
    // as well.
    return CreatePersonalFile(pathFor(playerName));
}

}  // namespace zephron::records
