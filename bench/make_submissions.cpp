// Writes real submissions for the ranking server's load script: `count` games played at `level`
// under `user`, each as the game uploads it ("<user>_<level>_<serial>.RPY" and ".DAT") into DIR.
//
//   make_submissions USER LEVEL COUNT FIRST_SERIAL SEED DIR
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "played_games.h"

using namespace zephron::server::test;

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: make_submissions USER LEVEL COUNT FIRST_SERIAL SEED DIR\n";
        return 2;
    }
    const std::string user = argv[1];
    const int level = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    const int firstSerial = std::atoi(argv[4]);
    const auto seed = static_cast<std::uint64_t>(std::strtoull(argv[5], nullptr, 10));
    const std::filesystem::path folder = argv[6];
    if (level < 1 || level > 10 || count < 1 || firstSerial < 1000 || firstSerial + count - 1 > 9999) {
        std::cerr << "make_submissions: level 1-10, serials within 1000-9999\n";
        return 2;
    }
    std::filesystem::create_directories(folder);
    const auto games = PlayGames(level, count, user, seed);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const int serial = firstSerial + static_cast<int>(i);
        const std::string levelText = LevelTextOf(games[i]);
        const std::string base = user + "_" + levelText + "_" + std::to_string(serial);
        std::ofstream(folder / (base + ".RPY"), std::ios::binary) << ReplayBytes(games[i]);
        std::ofstream(folder / (base + ".DAT"), std::ios::binary) << SummaryFor(
            user, levelText, games[i].finalScore, serial, "負荷" + std::to_string(i), games[i].gameDate, "");
    }
    std::cout << games.size() << "\n";
    return games.size() == static_cast<std::size_t>(count) ? 0 : 1;
}
