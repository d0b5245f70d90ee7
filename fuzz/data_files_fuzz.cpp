// The readers of the ranking, player, settings, personal record, pennant and pitcher files take
// any bytes a disk (or another program) gives them. The first input byte picks the format, the
// rest is the file. For each: reading never crashes; what is saved and read again gives the same
// records (after one round, which settles text that Shift-JIS cannot carry back); a ranking file
// repaired once needs no second repair.
//
// Built with ZEPHRON_DATA_SEEDS the same file is a small program that writes a seed corpus into
// the folder named by its argument: small valid files of each kind, made by the game's own code.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/replay_record.h"
#include "core/settings_file.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "pennant/model/pennant_file.h"
#include "pitchers/model/pitcher_record.h"
#include "players/model/player_file.h"
#include "players/model/ranking_file.h"
#include "records/model/personal_record.h"

using namespace zephron;
using namespace zephron::core;

// Not in an anonymous namespace: the seed program does not call the checks.
namespace fuzzcheck {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "data_files_fuzz: %s\n", what);
        std::abort();
    }
}

Bytes savedRanking(const players::RankingTable& table) {
    Bytes image;
    players::PatchRankingFile(image, table);
    return image;
}

// How many records of `recordSize` from `start` an input of `size` bytes reaches: those that
// begin inside it and the first one past its end (every later one reads as the same zeros).
int reachedRecords(std::size_t size, std::size_t start, std::size_t recordSize) {
    const std::size_t inside = size > start ? (size - start + recordSize - 1) / recordSize : 0;
    return static_cast<int>(std::min<std::size_t>(players::kRankingEntries, inside + 1));
}

void checkRanking(const Bytes& file) {
    const bool looksRight = players::LooksLikeRankingFile(file);
    require(!looksRight || file.size() <= players::kRankingFileSize, "an oversized ranking file passed");
    players::RankingTable table = players::DecodeRankingFile(file);
    // Loading: the repair, written back into the file as the game does. Read again, the file
    // needs no second repair; only the entries written back can read differently (an entry
    // fills at most its own slot), so only they are read again.
    Bytes repaired = file;
    players::RankingTable again = table;
    for (int index : players::RepairLoadedEntries(table)) {
        players::PatchRankingEntry(repaired, index, table.entries[index]);
        const std::size_t at = static_cast<std::size_t>(index - 1) * players::kRankingSlotSize;
        again.entries[index] = players::DecodeRankingEntry(repaired.data() + at, repaired.size() - at);
    }
    require(players::RepairLoadedEntries(again).empty(), "a repaired ranking file needed a second repair");
    // Saving: a saved file is its entries and replay records side by side, so each record the
    // input reaches, saved, read back and saved again, must give the same bytes. Checking them
    // one by one rather than as whole 51 600-byte files keeps a run short (three whole files
    // an input made this target crawl).
    for (int index = 1; index <= reachedRecords(file.size(), 0, players::kRankingSlotSize); ++index) {
        const Bytes first = players::EncodeRankingEntry(table.entries[index]);
        require(first.size() <= players::kRankingSlotSize, "a saved ranking entry overflows its slot");
        const Bytes second =
            players::EncodeRankingEntry(players::DecodeRankingEntry(first.data(), first.size()));
        require(
            players::EncodeRankingEntry(players::DecodeRankingEntry(second.data(), second.size())) == second,
            "ranking entry save/read is not stable");
    }
    for (int index = 1; index <= reachedRecords(file.size(), players::kRankingReplayStart, kReplayRecordSize);
         ++index) {
        const Bytes first = EncodeReplayRecord(table.replays[index]);
        require(first.size() == kReplayRecordSize, "a saved replay record is not 258 bytes");
        const Bytes second = EncodeReplayRecord(DecodeReplayRecord(first.data(), first.size()));
        require(EncodeReplayRecord(DecodeReplayRecord(second.data(), second.size())) == second,
                "ranking replay save/read is not stable");
    }
    // The whole file, for an input as long as a real one.
    if (file.size() >= players::kRankingFileSize) {
        const Bytes saved = savedRanking(table);
        require(saved.size() == players::kRankingFileSize, "a saved ranking file is not 51600 bytes");
        require(players::LooksLikeRankingFile(saved), "a saved ranking file does not look like one");
    }
}

void checkPlayers(const Bytes& file) {
    for (const players::StoredPlayer& p : players::UsedPlayerSlots(file)) {
        // A damaged length reads as a text of up to 64 KB of zeros, far more than a slot holds:
        // the game never saves such a record, and encoding it three times made this target crawl.
        if (p.record.playerName.size() + p.record.faceFile.size() > 2 * players::kPlayerSlotSize)
            continue;
        const Bytes once = players::EncodePlayerRecord(p.record);
        const players::PlayerRecord back = players::DecodePlayerRecord(once.data(), once.size());
        const Bytes twice = players::EncodePlayerRecord(back);
        const players::PlayerRecord settled = players::DecodePlayerRecord(twice.data(), twice.size());
        require(players::EncodePlayerRecord(settled) == twice, "player save/read is not stable");
    }
}

void checkSettings(const Bytes& file) {
    for (std::size_t at = 0; at < file.size(); at += kSettingsSlotSize) {
        const std::size_t size = std::min(kSettingsSlotSize, file.size() - at);
        const SettingsRecord record = DecodeSettingsRecord(file.data() + at, size);
        if (setting::IsRestartKey(record.key)) {
            const Bytes saved = EncodeRestartRecord(record.row);
            const SettingsRecord back = DecodeSettingsRecord(saved.data(), saved.size());
            require(back.row.thresholds == record.row.thresholds && back.row.on == record.row.on &&
                        back.row.level == record.row.level && back.row.unused == record.row.unused,
                    "restart row save/read differs");
        } else if (setting::IsTextKey(record.key)) {
            // A text the code page cannot carry back is refused, never stored changed.
            if (const auto saved = EncodeTextRecord(record.key, record.text)) {
                require(saved->size() == kSettingsSlotSize, "a settings record is not one slot");
                const SettingsRecord back = DecodeSettingsRecord(saved->data(), saved->size());
                require(back.key == record.key && back.text == record.text, "settings save/read differs");
            }
        }
    }
}

void checkPersonal(const Bytes& file) {
    for (std::size_t at = 0; at < file.size() && at < records::kPersonalFileSize;
         at += records::kPersonalSlotSize) {
        const auto record = records::DecodePersonalLevelRecord(file.data() + at, file.size() - at);
        const Bytes saved = records::EncodePersonalLevelRecord(record);
        require(saved.size() == records::kPersonalRecordSize, "a personal record is not 77 bytes");
        // Byte equality: NaN counters compare unequal as numbers yet must be kept as they were.
        const auto back = records::DecodePersonalLevelRecord(saved.data(), saved.size());
        require(records::EncodePersonalLevelRecord(back) == saved, "personal record save/read differs");
    }
}

// A pennant file that passes the checks reads the same header and entries from its own bytes,
// and each record written once is settled.
void checkPennant(const Bytes& file) {
    const pennant::PennantLoad load = pennant::CheckPennantBytes("fuzz.sav", file);
    require(load.pennant.has_value() != load.error.has_value(),
            "a pennant load is neither loaded nor refused");
    if (!load.pennant)
        return;
    const pennant::PennantImage& image = load.pennant->image;
    const pennant::PennantLoad again = pennant::CheckPennantBytes("fuzz.sav", image.bytes());
    require(again.pennant.has_value(), "a loaded pennant file is refused when read again");
    require(again.pennant->image.header() == image.header(), "a pennant header reads differently");
    const Bytes header = pennant::EncodeHeader(image.header());
    require(header.size() == pennant::kHeaderSize, "a pennant header is not 40 bytes");
    const Bytes headerAgain = pennant::EncodeHeader(pennant::DecodeHeader(header.data(), header.size()));
    require(
        pennant::EncodeHeader(pennant::DecodeHeader(headerAgain.data(), headerAgain.size())) == headerAgain,
        "pennant header save/read is not stable");
    for (const pennant::PennantEntry& entry : image.entries()) {
        const Bytes once = pennant::EncodeEntry(entry);
        require(once.size() == pennant::kEntrySize, "a pennant entry is not 30 bytes");
        const Bytes twice = pennant::EncodeEntry(pennant::DecodeEntry(once.data(), once.size()));
        require(pennant::EncodeEntry(pennant::DecodeEntry(twice.data(), twice.size())) == twice,
                "pennant entry save/read is not stable");
    }
}

void checkPitcher(const Bytes& file) {
    const pitchers::PitcherRecord record = pitchers::DecodePitcherRecord(file);
    const auto problem = pitchers::PlayabilityProblem(record);
    const Bytes once = pitchers::EncodePitcherRecord(record);
    require(once.size() == pitchers::kPitcherRecordBytes, "a pitcher record is not 258 bytes");
    const pitchers::PitcherRecord back = pitchers::DecodePitcherRecord(once);
    require(pitchers::PlayabilityProblem(back).has_value() == problem.has_value(),
            "a saved pitcher is playable differently");
    const Bytes twice = pitchers::EncodePitcherRecord(back);
    require(pitchers::EncodePitcherRecord(pitchers::DecodePitcherRecord(twice)) == twice,
            "pitcher save/read is not stable");
}

}  // namespace fuzzcheck

// The first byte of an input: which reader gets the rest.
enum class Format : std::uint8_t { Ranking, Players, Settings, Personal, Pennant, Pitcher, Count };

#ifdef ZEPHRON_DATA_SEEDS
namespace {

namespace fs = std::filesystem;

Bytes fileBytes(const fs::path& path) {
    Bytes bytes;
    readFile(path.string(), bytes);
    return bytes;
}

void writeSeed(const fs::path& folder, const std::string& name, Format format, const Bytes& file) {
    std::ofstream out(folder / name, std::ios::binary);
    out.put(static_cast<char>(format));
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

players::RankingTable sampleRanking() {
    players::RankingTable table = players::DecodeRankingFile(players::NewRankingFileBytes());
    for (int index = 1; index <= 3; ++index) {
        RankingEntry& e = table.entries[index];
        e.score = static_cast<std::int16_t>(900 - 100 * index);
        e.entryName = index == 1 ? "たろう" : index == 2 ? "ﾊﾅｺ" : "Ken";
        for (int ball = 1; ball <= 10; ++ball) {
            e.speedCode[ball] = static_cast<char>('0' + ball % 8);
            e.stopCode[ball] = static_cast<char>('0' + ball % 4);
            e.specialCode[ball] = static_cast<char>('0' + ball % 10);
            e.points[ball] = static_cast<std::int16_t>(10 * ball);
        }
        e.recordDate = "2026/12/1" + std::to_string(index);
    }
    return table;
}

pennant::PennantImage samplePennant() {
    using namespace pennant;
    PennantHeader h;
    h.participantCount = CountChar(3);
    h.matchCount = 5;
    h.matchesStarted = 1;
    h.levelSplit = '1';
    for (int level = 1; level <= 10; ++level)
        h.levelFlags[static_cast<std::size_t>(level)] = '1';
    h.titlePointsOn = '1';
    for (int kind : {0, 1, 2, 3, 4, 8, 9, 10})
        h.titleFlags[static_cast<std::size_t>(kind)] = '1';
    h.redrawCount = 2;
    PennantImage image;
    image.setHeader(h);
    for (int i = 0; i < 3; ++i) {
        PennantEntry roster;
        roster.playerCode = static_cast<std::int16_t>(i + 1);
        roster.redrawsOrChance = 2;
        image.setEntry(RosterSlot(i), roster);
        PennantEntry match;
        match.matchNumber = 1;
        match.playerCode = static_cast<std::int16_t>(i + 1);
        match.level = CountChar(i + 3);
        match.date = "20261213";
        if (i == 0) {
            match.played = '*';
            match.score = 512;
            match.rank = CountChar(1);
            match.winPoints = 3;
            match.hits = CountChar(4);
        }
        image.setEntry(MatchSlot(1, 3, i), match);
    }
    return image;
}

pitchers::PitcherRecord samplePitcher() {
    pitchers::PitcherRecord p;
    p.name = "まっすぐ君";
    for (std::size_t i = 0; i < 10; ++i) {
        p.speed[i] = static_cast<std::int16_t>(i % pitchers::kSpeedRows);
        p.stop[i] = static_cast<std::int16_t>(i % pitchers::kStopRows);
        p.special[i] = static_cast<std::int16_t>(i % pitchers::kSpecialRows);
    }
    p.creationDate = 46369;
    return p;
}

int writeSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    writeSeed(folder, "ranking-new", Format::Ranking, players::NewRankingFileBytes());
    Bytes ranking;
    players::PatchRankingFile(ranking, sampleRanking());
    writeSeed(folder, "ranking-three", Format::Ranking, ranking);

    // The file kinds written through the game's own file code, in a scratch folder.
    const fs::path scratch = folder / ".scratch";
    fs::create_directories(scratch);
    const std::string playerFile = (scratch / "PLAYER.DAT").string();
    players::CreatePlayerFile(playerFile);
    writeSeed(folder, "players-new", Format::Players, fileBytes(playerFile));
    players::WritePlayerSlot(playerFile, 2, {' ', 2, "たろう", "face/taro.jpg", 120});
    players::WritePlayerSlot(playerFile, 3, {' ', 3, "ﾊﾅｺ", "", 0});
    writeSeed(folder, "players-two", Format::Players, fileBytes(playerFile));

    Settings settings(scratch.string(), "1.0.0");
    settings.read();
    writeSeed(folder, "settings-default", Format::Settings, fileBytes(settings.path()));
    settings.write(setting::RankingPath, "/home/u/ランキング.RNK");
    settings.write(setting::AcceptMatches, "1");
    writeSeed(folder, "settings-changed", Format::Settings, fileBytes(settings.path()));

    writeSeed(folder, "personal-new", Format::Personal, records::InitialPersonalFile());
    writeSeed(folder, "pennant-started", Format::Pennant, samplePennant().bytes());
    writeSeed(folder, "pitcher", Format::Pitcher, pitchers::EncodePitcherRecord(samplePitcher()));
    fs::remove_all(scratch);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: data_seeds FOLDER\n");
        return 2;
    }
    return writeSeeds(argv[1]);
}
#else
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Bytes file(data + 1, data + size);
    switch (static_cast<Format>(data[0] % static_cast<std::uint8_t>(Format::Count))) {
        case Format::Ranking:
            fuzzcheck::checkRanking(file);
            break;
        case Format::Players:
            fuzzcheck::checkPlayers(file);
            break;
        case Format::Settings:
            fuzzcheck::checkSettings(file);
            break;
        case Format::Personal:
            fuzzcheck::checkPersonal(file);
            break;
        case Format::Pennant:
            fuzzcheck::checkPennant(file);
            break;
        default:
            fuzzcheck::checkPitcher(file);
            break;
    }
    return 0;
}
#endif
