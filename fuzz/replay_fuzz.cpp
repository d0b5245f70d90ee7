// Replay files from anywhere (disk, ranking files, the network) must never crash the game, and
// saving a record that was opened must give back the same bytes. Arbitrary bytes are read as a
// replay file, checked, recomputed and written again.
//
// Built with ZEPHRON_REPLAY_SEEDS the same file is a small program that writes a seed corpus of
// real games into the folder named by its argument.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/pitch_draw.h"
#include "core/pitch_tables.h"
#include "core/replay_file.h"
#include "core/simulate.h"

using namespace zephron::core;

namespace zephron {
namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "replay_fuzz: %s\n", what);
        std::abort();
    }
}

// The first `length` bytes of the input, missing bytes as zero: what a reader sees.
Bytes zeroPadded(const std::uint8_t* data, std::size_t size, std::size_t length) {
    Bytes bytes(length, 0);
    for (std::size_t i = 0; i < length && i < size; ++i) {
        bytes[i] = data[i];
    }
    return bytes;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What a passing record must look like, checked independently of the check itself.
bool fieldsInRange(const ReplayRecord& r) {
    if (LevelFromCode(r.levelCode) < 0) {
        return false;
    }
    for (int i = 1; i <= 10; ++i) {
        const int speed = SpeedCodeToType(r.speedCode[i]);
        const bool speedOk = isDigit(r.speedCode[i])
                                 ? speed >= 0 && speed <= 7
                                 : speed >= 10 && (r.levelCode == '9' || r.levelCode == 'X');
        if (!speedOk || !(r.stopCode[i] >= '0' && r.stopCode[i] <= '3') || !isDigit(r.specialCode[i]) ||
            r.swingMark[i] < -1 || r.swingMark[i] > 500) {
            return false;
        }
    }
    return true;
}

void checkOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, data + size);
    const ReplayFile file = DecodeReplayFile(input);
    const ReplayRecord& record = file.record;

    // Saving what was opened gives back the stored bytes, float bits included.
    require(EncodeReplayRecord(record) == zeroPadded(data, size, kReplayRecordSize),
            "record 1 does not survive decode and encode byte for byte");
    const bool twoRecords = size > kReplayFileSecondRecordAfter;
    require(file.pitcherRecord.has_value() == twoRecords, "second record present for the wrong file size");
    const std::size_t fileSize = twoRecords ? 2 * kReplayRecordSize : kReplayRecordSize;
    require(EncodeReplayFile(file) == zeroPadded(data, size, fileSize),
            "the file does not survive decode and encode byte for byte");

    const bool valid = ValidateReplay(record);
    require(valid == ReplayCheckFailure(record).empty(), "ValidateReplay and ReplayCheckFailure disagree");
    const auto balls = RecomputeBalls(record);
    if (valid) {
        require(fieldsInRange(record), "a record with a field out of range passes the check");
        int total = 0;
        for (int i = 1; i <= 10; ++i) {
            require(!balls[i].unknownSpeedType, "a passing record has a ball that cannot be thrown");
            total += balls[i].points;
        }
        require(total == record.finalScore, "a passing record's balls do not add up to its final score");
    }
    // The verdict depends on the stored bytes only.
    const Bytes again = EncodeReplayRecord(record);
    require(ValidateReplay(DecodeReplayRecord(again.data(), again.size())) == valid,
            "the check gives another verdict for the same bytes");
}

#ifdef ZEPHRON_REPLAY_SEEDS

// A game at `level` as the game records it: drawn pitches, their random steps and swings aimed
// at the positions in `targets` (a negative target leaves the ball alone).
ReplayRecord playedGame(int level, std::uint64_t seed, const float (&targets)[10]) {
    SeededRandom random(seed);
    ReplayRecord r;
    r.clearBalls();
    r.playerName = "SEED      ";
    r.levelCode = LevelCodeFor(level);
    int previous = 0;
    for (int ball = 1; ball <= 10; ++ball) {
        const bool serious = (level == 9 || level == 10) && DecideSerious(random, previous) == 1;
        LevelDrawContext ctx{level, ball == 10, serious};
        PitchRecord pitch;
        DrawLevelPitch(random, ctx, pitch);
        Trajectory t;
        const auto built = BuildPitchTrajectory(pitch, std::nullopt, random, t);
        r.speedCode[ball] = SpeedTypeToCode(pitch.speedType).value_or('0');
        r.stopCode[ball] = static_cast<char>('0' + pitch.stopCount);
        r.specialCode[ball] = static_cast<char>('0' + pitch.specialType);
        for (int k = 0; k < 4; ++k) {
            r.randomStep[k][ball] = built->randomSteps[k];
        }
        for (int i = 0; targets[ball - 1] >= 0 && i < kTrajectorySize; ++i) {
            if (t[i] >= targets[ball - 1]) {
                r.swingMark[ball] = static_cast<std::int16_t>(i);
                break;
            }
        }
        previous = SimulateBall(pitch.speedType, pitch.stopCount, pitch.specialType, r.swingMark[ball],
                                r.stepsOf(ball), ball == 10)
                       .points;
    }
    int total = 0;
    const auto balls = RecomputeBalls(r);
    for (int i = 1; i <= 10; ++i) {
        total += balls[i].points;
    }
    r.finalScore = static_cast<std::int16_t>(total);
    r.gameDate = 45000;
    r.authorStamp = 1234.5;
    return r;
}

int writeSeeds(const std::string& folder) {
    constexpr float kMixed[10] = {8400, 8000, 8700, -1, 8300, 8500, 8900, 8420, 9000, 8410};
    constexpr float kHomeRuns[10] = {8380, 8380, 8380, 8380, 8380, 8380, 8380, 8380, 8380, 8380};
    constexpr float kLeftAlone[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int failures = 0;
    auto write = [&](const std::string& name, const ReplayFile& file) {
        const Bytes bytes = EncodeReplayFile(file);
        checkOneInput(bytes.data(), bytes.size());
        if (!WriteReplayFile(folder + "/" + name, file)) {
            std::fprintf(stderr, "replay_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
            ++failures;
        }
    };
    int n = 0;
    for (int level : {1, 3, 5, 7, 8, 9, 10}) {
        for (const auto* targets : {&kMixed, &kHomeRuns, &kLeftAlone}) {
            ReplayFile file{playedGame(level, 1000 + static_cast<std::uint64_t>(n), *targets), std::nullopt};
            if (!ValidateReplay(file.record)) {
                std::fprintf(stderr, "replay_seeds: generated game %d does not pass the check\n", n);
                ++failures;
            }
            write("game" + std::to_string(n++) + ".rpy", file);
        }
    }
    // An original pitcher game: a second record after the game.
    ReplayFile pitcher{playedGame(4, 77, kMixed), Bytes(kReplayRecordSize, 0)};
    for (std::size_t i = 0; i < 10; ++i) {
        (*pitcher.pitcherRecord)[i] = static_cast<std::uint8_t>("PITCHER   "[i]);
    }
    write("pitcher.rpy", pitcher);
    // Random steps holding a signalling NaN, an infinity and a negative zero.
    ReplayFile odd{playedGame(5, 5, kMixed), std::nullopt};
    odd.record.randomStep[0][1] = __builtin_nansf("1");
    odd.record.randomStep[1][1] = __builtin_inff();
    odd.record.randomStep[2][1] = -0.0f;
    write("odd-floats.rpy", odd);
    return failures == 0 ? 0 : 1;
}

#endif

}  // namespace
}  // namespace zephron

#ifdef ZEPHRON_REPLAY_SEEDS
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: replay_seeds FOLDER\n");
        return 2;
    }
    return zephron::writeSeeds(argv[1]);
}
#else
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zephron::checkOneInput(data, size);
    return 0;
}
#endif
