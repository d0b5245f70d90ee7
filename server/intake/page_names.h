// The addresses of the ranking site's pages, all in the web folder "zephron/" so that they link
// to each other by plain relative names:
//   zprlev1.html … zprlev9.html, zprlevx.html   a level's best 100 (the names the game opens)
//   zprlev3-2.html                              the level's next 100, and so on
//   game123.html, game123.rpy                   one game's page and its replay file
//   player45.html                               one player's games
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zephron::server {

constexpr const char* kPitcherPicture = "img/pitcher.png";
constexpr const char* kBatterPicture = "img/batter.png";

// "zprlev1.html" … "zprlev9.html", "zprlevx.html" (level 10).
std::string RankingPageName(int level);
// Page 1 is the level's own page; page n shows places (n − 1) × 100 + 1 on.
std::string LevelPageName(int level, int page);
std::string GamePageName(int id);
std::string PlayerPageName(int playerKey);
std::string ReplayAddress(int id);
// The name a downloaded replay is saved under: "zephron_lv3_123.rpy".
std::string ReplayDownloadName(int level, int id);

struct PageName {
    enum class Kind { Level, Game, Player, Replay } kind = Kind::Level;
    int level = 0;   // Level
    int page = 1;    // Level
    int number = 0;  // Game and Replay: the game's id; Player: the key
};

// The page a name asks for; nothing for any other name. Numbers are plain decimals without
// leading zeros, so each page has exactly one name.
std::optional<PageName> ParsePageName(std::string_view name);

}  // namespace zephron::server
