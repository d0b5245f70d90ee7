// Whatever bytes a pennant file holds, reading it gives figures or a message, never a crash.
#include <gtest/gtest.h>

#include <random>

#include "pennant/model/pennant_merge.h"
#include "pennant/model/pennant_session.h"
#include "pennant/model/results_list.h"
#include "pennant_fixture.h"

namespace zephron::pennant {
namespace {

using testing::PlayedEntry;
using testing::SampleHeader;

// Builds a well-formed three-player pennant with two matches played. It has three roster entries
// from slot 2, then one played entry per player for each match in the slots after them.
core::Bytes ValidFile() {
    PennantImage image;
    PennantHeader h = SampleHeader(3);
    h.participantCount = '3';
    h.matchesStarted = 2;
    image.setHeader(h);
    int slot = 2;
    for (int code : {1, 2, 3}) {
        PennantEntry roster;
        roster.playerCode = static_cast<std::int16_t>(code);
        image.setEntry(slot++, roster);
    }
    for (int match : {1, 2}) {
        for (int code : {1, 2, 3})
            image.setEntry(slot++,
                           PlayedEntry(match, {code, code * 3, 100 * code, 4 - code, 1, 2, 3, 1, 3}, 3));
    }
    return image.bytes();
}

TEST(DamagedPennantFileTest, MutatedAndCutFilesAreReadOrRefusedWithoutCrashing) {
    const core::Bytes valid = ValidFile();
    // A fixed seed makes the 3000 damaged files the same on every run, so any failure can be
    // reproduced.
    std::mt19937 random(20261213);
    PlayerDirectory players;
    players.names = {{1, "太郎"}};
    int refused = 0;
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        core::Bytes bytes = valid;
        // Each round overwrites one to eight random positions with a value from the list, which
        // includes zero, 0xFF, 0x80 and one freshly drawn random byte.
        const int flips = std::uniform_int_distribution<int>(1, 8)(random);
        for (int f = 0; f < flips; ++f) {
            const auto at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
            const std::uint8_t choices[] = {'0', '1', '9',  'X',  ' ',
                                            '*', 0,   0xFF, 0x80, static_cast<std::uint8_t>(random())};
            bytes[at] = choices[std::uniform_int_distribution<int>(0, 9)(random)];
        }
        // Every third round also cuts the file to a random length from zero up to its full size.
        // The cut comes after the overwrites, so the positions drawn above always lie inside the
        // bytes.
        if (round % 3 == 0)
            bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(random));
        const PennantLoad load = CheckPennantBytes("x.sav", bytes);
        // A refused file must carry a non-empty message.
        if (!load.pennant) {
            ASSERT_TRUE(load.error);
            EXPECT_FALSE(load.error->text.empty());
            ++refused;
            continue;
        }
        ++read;
        // Every file that is read goes through the overview, results list, skipped games and
        // finished check, and their results are mostly ignored: they only have to return. The
        // standings may never hold more than kMaxParticipants rows.
        const PennantOverview o = BuildOverview(*load.pennant, players);
        EXPECT_LE(o.standings.rows.size(), static_cast<std::size_t>(kMaxParticipants));
        ResultsList(load.pennant->image, players);
        SkippedGames(*load.pennant, players);
        IsFinishedPennant(load.pennant->image);
    }
    // Both outcomes must occur, so the damage was neither always fatal nor always harmless.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace zephron::pennant
