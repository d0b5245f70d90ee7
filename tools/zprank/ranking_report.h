// What the ranking tool says about a ranking file: each entry as the game shows it, and whether
// its replay can be played.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "players/model/ranking_file.h"
#include "players/model/ranking_rows.h"

namespace zephron::zprank {

struct EntryReport {
    int level = 0;
    int rank = 0;
    int score = 0;
    std::string name;  // UTF-8
    std::string date;
    std::vector<int> points;        // balls 1-10
    players::ClassCounts counts{};  // ホ 強 ヒ ヘ 空
    bool replayValid = false;
};

// The 100 entries of a ranking file as the game loads them (damaged entries shown empty), without
// writing anything; nullopt when the file cannot be read.
std::optional<std::vector<EntryReport>> ReportRankingFile(const std::string& path);
std::vector<EntryReport> ReportRankingTable(const players::RankingTable& table);

std::string FormatJson(const EntryReport& entry);
// A plain table, one block per level.
std::string FormatText(const std::vector<EntryReport>& entries);

}  // namespace zephron::zprank
