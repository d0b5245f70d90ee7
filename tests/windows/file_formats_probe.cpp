// Writes the game's data files through the models the game uses, the same on every platform:
// a replay of a game the bot plays with a fixed seed, a ranking file with that game ranked at
// every level (a Japanese name included), and a pennant with its roster and a match played.
// The Windows build's test compares the files that the Windows and the Linux programs write.
//   file_formats_probe DIR
#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/binary_io.h"
#include "core/game_engine.h"
#include "core/replay_file.h"
#include "core/virtual_clock.h"
#include "pennant/model/pennant_store.h"
#include "players/model/ranking_file.h"
#include "sim/game_bot.h"

using namespace zephron;

namespace {

bool WriteRanking(const std::string& path, const core::ReplayRecord& replay,
                  const core::RankingEntry& played) {
    players::RankingTable table = players::DecodeRankingFile(players::NewRankingFileBytes());
    for (int level = 1; level <= 10; ++level) {
        core::RankingEntry entry = played;
        entry.entryName = level % 2 == 0 ? "打者" + std::to_string(level) : "Batter" + std::to_string(level);
        entry.score = static_cast<std::int16_t>(played.score + level);
        entry.recordDate = "2026/12/14";
        players::InsertAtRank(table, level, 1, entry, replay);
    }
    core::Bytes image = players::NewRankingFileBytes();
    players::PatchRankingFile(image, table);
    return core::writeFileAtomically(path, image);
}

bool WritePennant(const std::string& path) {
    pennant::PennantHeader header;
    header.participantCount = '3';
    header.matchCount = 4;
    header.redrawCount = 2;
    pennant::PennantStore store(path);
    if (!store.CreatePennant(header, {{1, 0}, {2, 5}, {3, -5}})) {
        return false;
    }
    std::vector<pennant::PennantEntry> match;
    for (int position = 0; position < 3; ++position) {
        pennant::PennantEntry entry;
        entry.matchNumber = 1;
        entry.playerCode = static_cast<std::int16_t>(position + 1);
        entry.played = '*';
        entry.date = "20261214";
        entry.level = static_cast<char>('3' + position);
        entry.score = static_cast<std::int16_t>(40 + 7 * position);
        entry.rank = static_cast<char>('1' + position);
        entry.hits = '2';
        match.push_back(entry);
    }
    pennant::PennantState state;
    const pennant::Outcome written = store.StartMatch(match, {2, 1, 0}, state);
    if (!written) {
        std::cerr << written.error->title << ": " << written.error->text << "\n";
    }
    return static_cast<bool>(written);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: file_formats_probe DIR\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(core::pathFromUtf8(folder), error);

    core::VirtualClock clock;
    core::SilentSound sound;
    core::RecordingPrompter prompter;
    core::SeededRandom random(31);
    core::GameEngine engine({clock, clock, sound, prompter, random});
    engine.LoadWindow();
    engine.SelectLevel(1);
    sim::GameBot bot(engine, clock, 31 * 7919u + 1);
    if (!bot.playGame()) {
        std::cerr << "file_formats_probe: the game got stuck\n";
        return 1;
    }
    const bool written = core::WriteReplayFile(folder + "/game.rpy", core::ReplayFile{engine.replay(), {}}) &&
                         WriteRanking(folder + "/ZEPHRON.RNK", engine.replay(), engine.rankingEntry()) &&
                         WritePennant(folder + "/league.sav");
    if (!written) {
        std::cerr << "file_formats_probe: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
