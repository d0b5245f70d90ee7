// The look every page of the ranking site shares: the head with its style sheet, the title bar
// with the game's pitcher and batter, the level links and the closing lines. Pages are plain
// HTML without scripts and fit a phone's width as well as a desktop's.
#pragma once

#include <string>

namespace zephron::server {

// `root` leads from the page's folder to the site's "zephron/" folder: "" for the pages there,
// "../" for the answers of the scripts in "zephron/cgi-bin/".
std::string PageStart(const std::string& title, const std::string& root = "");
std::string PageEnd(const std::string& root = "");

// Links to the ten levels' first pages; `current` (1-10) is shown as the one being read.
std::string LevelLinks(int current, const std::string& root = "");

}  // namespace zephron::server
