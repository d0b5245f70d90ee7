/*
 * Turns a ranking file into one report per entry, and prints those reports as JSON lines or as a
 * text table. ReportRankingFile reads the file, decodes it and repairs damaged entries before
 * anything is reported, so the list matches what the game loads. ReportRankingTable lists the
 * entries level by level and rank by rank. FormatText relies on that order to start a new block at
 * each level.
 */
#include "ranking_report.h"
#include "tool_text.h"

#include <cstdio>
#include <sstream>

#include "core/sjis.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::zprank {
namespace {}  // namespace

std::vector<EntryReport> ReportRankingTable(const RankingTable& table) {
    std::vector<EntryReport> entries;
    // The loops run level first and rank second, so each level's entries sit together.
    for (int level = 1; level <= kRankingLevels; ++level) {
        for (int rank = 1; rank <= kRanksPerLevel; ++rank) {
            const RankingEntry& e = table.entry(level, rank);
            EntryReport r;
            r.level = level;
            r.rank = rank;
            r.score = e.score;
            r.name = e.entryName;
            r.date = sjis::toUtf8(e.recordDate);  // ten bytes that may hold anything
            for (int ball = 1; ball <= 10; ++ball)
                r.points.push_back(e.points[ball]);
            r.counts = CountClasses(e);
            // The replay is checked against the replay stored in the same level and rank slot.
            r.replayValid = EntryReplayable(e, table.replay(level, rank));
            entries.push_back(std::move(r));
        }
    }
    return entries;
}

std::optional<std::vector<EntryReport>> ReportRankingFile(const std::string& path) {
    Bytes image;
    // Bounded and kind-checked: a huge or foreign file is refused at once, never read whole.
    if (ReadRankingFile(path, image) != ReadStatus::Ok)
        return std::nullopt;
    RankingTable table = DecodeRankingFile(image);
    RepairLoadedEntries(table);
    return ReportRankingTable(table);
}

std::string FormatJson(const EntryReport& e) {
    std::ostringstream out;
    out << "{\"level\":" << e.level << ",\"rank\":" << e.rank << ",\"score\":" << e.score
        << ",\"name\":" << tools::JsonString(e.name) << ",\"date\":" << tools::JsonString(e.date)
        << ",\"points\":[";
    for (std::size_t i = 0; i < e.points.size(); ++i)
        out << (i ? "," : "") << e.points[i];
    out << "],\"replayValid\":" << (e.replayValid ? "true" : "false") << '}';
    return out.str();
}

std::string FormatText(const std::vector<EntryReport>& entries) {
    std::ostringstream out;
    // Level starts at 0, so the first entry always opens a block with its heading.
    int level = 0;
    for (const EntryReport& e : entries) {
        if (e.level != level) {
            level = e.level;
            // A blank line separates each block from the one before it; Lv1 gets no leading blank
            // line.
            out << (level > 1 ? "\n" : "") << "Lv" << level << "\n";
            out << "rank  score  ホ 強 ヒ ヘ 空  記録日      replay  name\n";
        }
        // The fixed columns fit well within the buffer, and the name is appended after it so a
        // long name is never cut off.
        char line[96];
        std::snprintf(line, sizeof line, "%4d  %5d  %2d %2d %2d %2d %2d  %-10s  %-6s  ", e.rank, e.score,
                      e.counts[0], e.counts[1], e.counts[2], e.counts[3], e.counts[4], e.date.c_str(),
                      e.replayValid ? "ok" : "-");
        out << line << e.name << "\n";
    }
    return out.str();
}

}  // namespace zephron::zprank
