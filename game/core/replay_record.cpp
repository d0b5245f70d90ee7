/*
 * Defines the 258-byte replay record layout and the replay check. ReadReplayRecord and
 * WriteReplayRecord walk the fields in the same order, so a field added to one must go into the
 * other at the same place; the Encode and Decode wrappers cap input at one record.
 * ReplayCheckFailure runs the field tests first, then recomputes every ball through SimulateBall
 * and compares the sum with finalScore. RecomputeBalls turns codes into numbers by subtracting
 * '0', which is only meaningful once the field tests have passed.
 */
#include "core/replay_record.h"

#include "core/pitch_tables.h"
#include "core/simulate.h"

namespace zephron::core {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Field tests of the check; empty when every field is in range.
std::string fieldFailure(const ReplayRecord& r) {
    // The level is tested before any ball, and only the first failing field is reported.
    if (LevelFromCode(r.levelCode) < 0)
        return "level code out of range";
    const bool letterLevels = r.levelCode == '9' || r.levelCode == 'X';
    for (int i = 1; i <= 10; ++i) {
        const std::string ball = "ball " + std::to_string(i) + ": ";
        const char speed = r.speedCode[i];
        // A digit speed code must be 0-7; a non-digit is allowed only on levels '9' and 'X', where
        // the speed table may still reject it as unknown in ReplayCheckFailure.
        const bool speedOk = isDigit(speed) ? (speed <= '7') : letterLevels;
        if (!speedOk)
            return ball + "speed code out of range";
        if (!(isDigit(r.stopCode[i]) && r.stopCode[i] <= '3'))
            return ball + "stop code out of range";
        if (!isDigit(r.specialCode[i]))
            return ball + "special code out of range";
        // -1 is the not-swung mark that clearBalls writes; any other mark must lie between 0 and
        // kLastWritableIndex.
        if (r.swingMark[i] < -1 || r.swingMark[i] > kLastWritableIndex)
            return ball + "swing mark out of range";
    }
    return {};
}

}  // namespace

void ReplayRecord::clearBalls() {
    for (int i = 1; i <= 10; ++i) {
        // 'X' marks a ball not thrown; a cleared record fails fieldFailure on ball 1's stop code
        // until the balls are filled in.
        speedCode[i] = stopCode[i] = specialCode[i] = 'X';
        for (auto& steps : randomStep)
            steps[i] = -1;
        swingMark[i] = -1;
    }
}

char LevelCodeFor(int level) {
    // Only level 10 gets a letter; e.g. 7 gives '7' and 10 gives 'X'.
    return level == 10 ? 'X' : static_cast<char>('0' + level);
}

int LevelFromCode(char code) {
    if (code == 'X')
        return 10;
    if (code >= '1' && code <= '9')
        return code - '0';
    if (code == '0')
        return 0;
    return -1;
}

// Layout: 10 name bytes, 2 + 1 + 2 for start score, level and final score, 33 code bytes, 176
// float bytes, 22 swing bytes, 4 date bytes and 8 stamp bytes make the 258 of kReplayRecordSize.
void WriteReplayRecord(const ReplayRecord& r, RecordWriter& w) {
    w.putFixed(r.playerName, 10);
    w.putI16(r.startScore);
    w.putU8(static_cast<std::uint8_t>(r.levelCode));
    w.putI16(r.finalScore);
    for (char c : r.speedCode)
        w.putU8(static_cast<std::uint8_t>(c));
    for (char c : r.stopCode)
        w.putU8(static_cast<std::uint8_t>(c));
    for (char c : r.specialCode)
        w.putU8(static_cast<std::uint8_t>(c));
    for (const auto& steps : r.randomStep) {
        for (float v : steps)
            w.putF32(v);
    }
    for (std::int16_t m : r.swingMark)
        w.putI16(m);
    w.putI32(r.gameDate);
    w.putF64(r.authorStamp);
}

// Reads in exactly WriteReplayRecord's order; with short input the missing bytes read as zero, as
// DecodeReplayRecord promises.
ReplayRecord ReadReplayRecord(RecordReader& rd) {
    ReplayRecord r;
    r.playerName = rd.raw(10);
    r.startScore = rd.i16();
    r.levelCode = static_cast<char>(rd.u8());
    r.finalScore = rd.i16();
    for (char& c : r.speedCode)
        c = static_cast<char>(rd.u8());
    for (char& c : r.stopCode)
        c = static_cast<char>(rd.u8());
    for (char& c : r.specialCode)
        c = static_cast<char>(rd.u8());
    for (auto& steps : r.randomStep) {
        for (float& v : steps)
            v = rd.f32();
    }
    for (std::int16_t& m : r.swingMark)
        m = rd.i16();
    r.gameDate = rd.i32();
    r.authorStamp = rd.f64();
    return r;
}

Bytes EncodeReplayRecord(const ReplayRecord& record) {
    RecordWriter w;
    WriteReplayRecord(record, w);
    return w.bytes();
}

ReplayRecord DecodeReplayRecord(const std::uint8_t* data, std::size_t size) {
    // Bytes past 258 are never handed to the reader, so a two-record file decodes only its first
    // record.
    RecordReader reader(data, size < kReplayRecordSize ? size : kReplayRecordSize);
    return ReadReplayRecord(reader);
}

std::array<BallCheck, 11> RecomputeBalls(const ReplayRecord& r) {
    std::array<BallCheck, 11> balls{};
    for (int i = 1; i <= 10; ++i) {
        // The last argument tells SimulateBall which ball is the tenth.
        const SimulatedBall b = SimulateBall(SpeedCodeToType(r.speedCode[i]), r.stopCode[i] - '0',
                                             r.specialCode[i] - '0', r.swingMark[i], r.stepsOf(i), i == 10);
        balls[i] = {b.points, b.unknownSpeedType};
    }
    return balls;
}

std::string ReplayCheckFailure(const ReplayRecord& record) {
    if (std::string failure = fieldFailure(record); !failure.empty())
        return failure;
    const auto balls = RecomputeBalls(record);
    int total = 0;
    for (int i = 1; i <= 10; ++i) {
        // A letter code the speed table does not know cannot be thrown again faithfully.
        if (balls[i].unknownSpeedType)
            return "ball " + std::to_string(i) + ": unknown speed code";
        total += balls[i].points;
    }
    // Example: balls adding to 42 against a stored 40 give "final score 40 but the balls add up to
    // 42".
    if (total != record.finalScore) {
        return "final score " + std::to_string(record.finalScore) + " but the balls add up to " +
               std::to_string(total);
    }
    return {};
}

bool ValidateReplay(const ReplayRecord& record) {
    return ReplayCheckFailure(record).empty();
}

}  // namespace zephron::core
