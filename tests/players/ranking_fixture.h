// Ranking entries and files built by hand for the ranking tests.
#pragma once

#include <string>

#include "players/model/ranking_file.h"
#include "players_fixture.h"

namespace zephron::testing {

// An entry slot built by hand (128 bytes): codes and points for balls 1-10, index 0 zero.
inline core::Bytes entrySlot(int score, const std::string& nameSjis, const std::string& speed10,
                             const std::string& stop10, const std::string& special10,
                             const std::vector<int>& points10, const std::string& date10) {
    core::Bytes b;
    put16(b, score);
    put16(b, static_cast<int>(nameSjis.size()));
    putText(b, nameSjis);
    for (const std::string* codes : {&speed10, &stop10, &special10}) {
        b.push_back(0);
        putText(b, *codes);
    }
    put16(b, 0);
    for (int p : points10)
        put16(b, p);
    putText(b, date10);
    padTo(b, 128);
    return b;
}

inline core::Bytes emptyEntrySlot() {
    return entrySlot(-999, "", "0000000000", "0000000000", "0000000000", std::vector<int>(10, 0),
                     "----/--/--");
}

// A game's entry as the engine fills it: plain balls (speed 0, no stops, no special).
inline core::RankingEntry playedEntry(const std::vector<int>& points10) {
    core::RankingEntry e;
    for (int ball = 1; ball <= 10; ++ball) {
        e.speedCode[ball] = '0';
        e.stopCode[ball] = '0';
        e.specialCode[ball] = '0';
        e.points[ball] = static_cast<std::int16_t>(points10[static_cast<std::size_t>(ball - 1)]);
    }
    return e;
}

// A stored entry with a score, a name and a date, its balls plain.
inline core::RankingEntry storedEntry(int score, const std::string& name, const std::string& date) {
    core::RankingEntry e = playedEntry(std::vector<int>(10, 0));
    e.score = static_cast<std::int16_t>(score);
    e.entryName = name;
    e.recordDate = date;
    return e;
}

// A replay record that tells entries apart by its start score.
inline core::ReplayRecord markedReplay(int mark) {
    core::ReplayRecord r;
    r.clearBalls();
    r.startScore = static_cast<std::int16_t>(mark);
    return r;
}

// Writes a file holding `table` (both regions).
inline void writeTable(const std::string& path, const players::RankingTable& table) {
    core::Bytes image;
    players::PatchRankingFile(image, table);
    writeAll(path, image);
}

inline players::RankingTable emptyTable() {
    players::RankingTable t;
    for (int i = 1; i <= players::kRankingEntries; ++i)
        t.entries[i] = players::EmptyRankingEntry();
    return t;
}

}  // namespace zephron::testing
