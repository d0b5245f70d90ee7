// The record of one game, ball by ball, and its 258-byte file layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/binary_io.h"
#include "core/trajectory.h"

namespace zephron::core {

constexpr std::size_t kReplayRecordSize = 258;
constexpr std::int16_t kScoreNotFinished = -100;

// Index i of every per-ball array is ball i (1-10); element 0 is unused but kept as read.
struct ReplayRecord {
    std::string playerName = std::string(10, ' ');  // Shift-JIS bytes, exactly 10
    std::int16_t startScore = 0;
    char levelCode = '1';
    std::int16_t finalScore = kScoreNotFinished;
    std::array<char, 11> speedCode{};
    std::array<char, 11> stopCode{};
    std::array<char, 11> specialCode{};
    std::array<std::array<float, 11>, 4> randomStep{};  // randomStep[k][i] is step k+1 of ball i
    std::array<std::int16_t, 11> swingMark{};
    std::int32_t gameDate = 0;
    double authorStamp = -1;

    // Starts a fresh record: every ball not thrown, no random steps, no swings.
    void clearBalls();
    RandomSteps stepsOf(int ball) const {
        return {randomStep[0][ball], randomStep[1][ball], randomStep[2][ball], randomStep[3][ball]};
    }
    bool operator==(const ReplayRecord&) const = default;
};

// The level code of a level: "1"-"9", "X" for 10.
char LevelCodeFor(int level);
// The level of a level code ("X" → 10, a digit → its value), -1 for anything else.
int LevelFromCode(char code);

void WriteReplayRecord(const ReplayRecord& record, RecordWriter& writer);
ReplayRecord ReadReplayRecord(RecordReader& reader);

Bytes EncodeReplayRecord(const ReplayRecord& record);
// Missing bytes read as zero; such a record fails the check.
ReplayRecord DecodeReplayRecord(const std::uint8_t* data, std::size_t size);

// The replay check: every field in range and the ten recomputed balls add up to `finalScore`.
bool ValidateReplay(const ReplayRecord& record);

struct BallCheck {
    int points = 0;
    bool unknownSpeedType = false;
};
// Points of each ball 1-10 (index 0 unused), recomputed from the record.
std::array<BallCheck, 11> RecomputeBalls(const ReplayRecord& record);

// Why a record fails the check, in plain words, or empty when it passes.
std::string ReplayCheckFailure(const ReplayRecord& record);

}  // namespace zephron::core
