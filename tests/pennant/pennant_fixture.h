// A private folder per test and pennant files built by the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/binary_io.h"
#include "pennant/model/pennant_file.h"
#include "pennant/model/pennant_rules.h"
#include "pennant/model/pennant_store.h"
#include "support/temp_folder.h"

namespace zephron::pennant::testing {

namespace fs = std::filesystem;

using zephron::testing::TempFolder;

// A per-player lottery pennant with every level in use and the default title checks.
inline PennantHeader SampleHeader(int matchCount, int redraws = 0) {
    // Starts from a default header, so the participant count and started matches keep their
    // defaults here; CreatePennant and WritePennant fill them in from the roster.
    PennantHeader h;
    h.matchCount = static_cast<std::int16_t>(matchCount);
    h.levelSplit = '1';
    for (int level = 1; level <= 10; ++level)
        h.levelFlags[static_cast<std::size_t>(level)] = '1';
    h.titlePointsOn = '1';
    // Title kinds 5-7 and 11 stay off; the header test sees them as '0' at bytes 30-32 and 36.
    for (int kind : {0, 1, 2, 3, 4, 8, 9, 10})
        h.titleFlags[static_cast<std::size_t>(kind)] = '1';
    h.redrawCount = static_cast<std::int16_t>(redraws);
    // The header test reads this '0' at byte 38; a space here would be read back as '1'.
    h.lotteryDisplay = '0';
    return h;
}

// A match entry as "プレイボール" writes it.
inline PennantEntry NewMatchEntry(int match, int code, int level, const std::string& date = "20261213") {
    // Only match number, player, level and date are set; the level goes through CountChar, so 10
    // becomes 'X'.
    PennantEntry e;
    e.matchNumber = static_cast<std::int16_t>(match);
    e.playerCode = static_cast<std::int16_t>(code);
    e.level = CountChar(level);
    e.date = date;
    return e;
}

// Reads a whole file so tests can compare or index its raw bytes.
inline core::Bytes FileBytes(const std::string& path) {
    core::Bytes bytes;
    core::readFile(path, bytes);
    return bytes;
}

}  // namespace zephron::pennant::testing

namespace zephron::pennant::testing {

// A played entry with its figures.
struct Played {
    // Figures for one played game; misses defaults to 10, so an entry given no counts is ten
    // missed balls, and the misses titles in the table tests rest on that default.
    int code;
    int level;
    int score;
    int rank;  // 0 unranked
    int homeRuns = 0, strongHits = 0, hits = 0, weakHits = 0, misses = 10, chance = 0;
};

inline PennantEntry PlayedEntry(int match, const Played& p, int participants,
                                const std::string& date = "20261213") {
    PennantEntry e = NewMatchEntry(match, p.code, p.level, date);
    e.played = '*';
    e.score = static_cast<std::int16_t>(p.score);
    e.rank = CountChar(p.rank);
    // Win points come from the same rank rule the store uses for this participant count; an
    // unranked game (rank 0) gets none and its rank character is '0'.
    e.winPoints = static_cast<std::int16_t>(p.rank > 0 ? WinPointsForRank(participants, p.rank) : 0);
    e.homeRuns = CountChar(p.homeRuns);
    e.strongHits = CountChar(p.strongHits);
    e.hits = CountChar(p.hits);
    e.weakHits = CountChar(p.weakHits);
    e.misses = CountChar(p.misses);
    e.redrawsOrChance = static_cast<std::int16_t>(p.chance);
    return e;
}

// Writes a pennant file: the header, a roster of `codes` and the given matches' entries.
inline void WritePennant(const std::string& path, PennantHeader header, const std::vector<int>& codes,
                         const std::vector<std::vector<PennantEntry>>& matches,
                         const std::vector<int>& redraws = {}) {
    // The count character and started count come from the lists, so the header agrees with the
    // records written after it.
    header.participantCount = CountChar(static_cast<int>(codes.size()));
    header.matchesStarted = static_cast<std::int16_t>(matches.size());
    PennantImage image;
    image.setHeader(header);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        PennantEntry roster;
        roster.playerCode = static_cast<std::int16_t>(codes[i]);
        // A per-position redraw list overrides the header's redraw count; positions it does not
        // reach get header.redrawCount.
        roster.redrawsOrChance =
            static_cast<std::int16_t>(i < redraws.size() ? redraws[i] : header.redrawCount);
        image.setEntry(RosterSlot(static_cast<int>(i)), roster);
    }
    // Outer index k becomes match k + 1 only for choosing the slot; each entry keeps the match
    // number it was built with.
    for (std::size_t k = 0; k < matches.size(); ++k) {
        for (std::size_t i = 0; i < matches[k].size(); ++i)
            image.setEntry(
                MatchSlot(static_cast<int>(k + 1), static_cast<int>(codes.size()), static_cast<int>(i)),
                matches[k][i]);
    }
    // ASSERT in a void helper ends only this helper on failure; the calling test goes on.
    ASSERT_TRUE(core::writeFileAtomically(path, image.bytes()));
}

}  // namespace zephron::pennant::testing
