// zprank as users run it: a ranking file written by the test, the tool's lines and exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "players/model/ranking_file.h"
#include "ranking_report.h"
#include "support/tool_run.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron {
namespace {

namespace fs = std::filesystem;

// A game in which nothing was swung at: the plain balls score 0, the chance ball costs 50.
ReplayRecord leftAloneGame() {
    // clearBalls comes first so that every per-ball field not set below starts out cleared; the
    // loop then sets the speed, stop and special codes of balls 1 to 10 to '0'.
    ReplayRecord r;
    r.clearBalls();
    r.playerName = "TARO      ";
    r.levelCode = '1';
    for (int i = 1; i <= 10; ++i)
        r.speedCode[i] = r.stopCode[i] = r.specialCode[i] = '0';
    // This is the score the replay must reproduce: entry (1,1) has score -50 and shows replayValid
    // true, while entry (1,2) has -60 with the same replay and shows false.
    r.finalScore = -50;
    return r;
}

// Starts from EmptyRankingEntry, so every field not set here keeps its empty value; only the tenth
// ball's points are set, which is why the JSON lines show nine zeros and then -50.
RankingEntry entryOf(int score, const std::string& name, const std::string& date) {
    RankingEntry e = EmptyRankingEntry();
    e.score = static_cast<std::int16_t>(score);
    e.entryName = name;
    e.recordDate = date;
    e.points[10] = -50;
    return e;
}

using testing::ToolRun;

class ZprankTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The suffix from std::random_device gives each run its own folder under the shared temp
        // directory; TearDown removes it, ignoring errors.
        dir_ = fs::temp_directory_path() / ("zephron_zprank_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        // Every entry is reset first, so only the three entries set below differ from an empty
        // table; entries are numbered 1 to kRankingEntries.
        for (int i = 1; i <= kRankingEntries; ++i)
            table_.entries[i] = EmptyRankingEntry();
        // Level 1: a replayable entry, then one whose score is not its replay's.
        table_.entry(1, 1) = entryOf(-50, "太郎", "2026/12/13");
        table_.replay(1, 1) = leftAloneGame();
        // The name holds a double quote and a backslash, which the JSON line for rank 2 must
        // escape.
        table_.entry(1, 2) = entryOf(-60, "\"q\\", "2026/12/14");
        table_.replay(1, 2) = leftAloneGame();
        // Level 4 rank 7 (entry 37) is damaged: it shows as empty.
        table_.entries[37] = entryOf(400, "壊れ", "2020/01/01");
        // A 'Z' speed code makes the entry damaged: the tool prints score -999, an empty name and
        // zero points, but keeps the date.
        table_.entries[37].speedCode[1] = 'Z';
        path_ = (dir_ / "ZEPHRON.RNK").string();
        Bytes image;
        PatchRankingFile(image, table_);
        // An ASSERT here stops the test before any run if the file could not be written.
        ASSERT_TRUE(writeFileAtomically(path_, image));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    ToolRun run(const std::vector<std::string>& args) {
        // Runs the built tool at ZPRANK_PATH with the arguments as given; the tests read only its
        // status and out.
        return testing::RunTool(ZPRANK_PATH, args, testing::ErrorOutput::Dropped);
    }
    static std::vector<std::string> lines(const std::string& out) {
        std::vector<std::string> result;
        std::size_t start = 0;
        // Keeps only text that ends in '\n': anything after the last newline is dropped, and an
        // empty out gives no lines. For example, "a\nb\n" gives {"a", "b"}.
        for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
            result.push_back(out.substr(start, end - start));
        return result;
    }

    fs::path dir_;
    std::string path_;
    RankingTable table_;
};

TEST_F(ZprankTest, JsonPrintsEveryEntryOnItsOwnLineInLevelAndRankOrder) {
    const ToolRun r = run({"--json", path_});
    EXPECT_EQ(r.status, 0);
    const auto out = lines(r.out);
    // One line per entry, empty ones included: 10 levels times 10 ranks.
    ASSERT_EQ(out.size(), 100u);
    EXPECT_EQ(out[0],
              "{\"level\":1,\"rank\":1,\"score\":-50,\"name\":\"太郎\",\"date\":\"2026/12/13\","
              "\"points\":[0,0,0,0,0,0,0,0,0,-50],\"replayValid\":true}");
    EXPECT_EQ(out[1],
              "{\"level\":1,\"rank\":2,\"score\":-60,\"name\":\"\\\"q\\\\\",\"date\":\"2026/12/14\","
              "\"points\":[0,0,0,0,0,0,0,0,0,-50],\"replayValid\":false}");
    EXPECT_EQ(out[36],
              "{\"level\":4,\"rank\":7,\"score\":-999,\"name\":\"\",\"date\":\"2020/01/01\","
              "\"points\":[0,0,0,0,0,0,0,0,0,0],\"replayValid\":false}");
    // rfind with position 0 matches only at the start, so this checks a prefix; the last entry was
    // left empty and shows -999.
    EXPECT_EQ(out[99].rfind("{\"level\":10,\"rank\":10,\"score\":-999,", 0), 0u);
}

TEST_F(ZprankTest, TheToolNeverWritesTheFile) {
    Bytes before;
    ASSERT_TRUE(readFile(path_, before));
    EXPECT_EQ(run({path_}).status, 0);
    EXPECT_EQ(run({"--json", path_}).status, 0);
    Bytes after;
    ASSERT_TRUE(readFile(path_, after));
    EXPECT_EQ(after, before);  // the damaged entry is shown empty, not repaired on disk
}

TEST_F(ZprankTest, WithoutJsonATableOfTenLevels) {
    const ToolRun r = run({path_});
    EXPECT_EQ(r.status, 0);
    const auto out = lines(r.out);
    int headings = 0;
    for (const std::string& line : out)
        headings += line.rfind("Lv", 0) == 0;
    EXPECT_EQ(headings, 10);
    EXPECT_NE(r.out.find("太郎"), std::string::npos);
}

TEST_F(ZprankTest, UsageAndReadErrorsExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // "--" ends the options, so the path after it is still read and the run succeeds; two paths, a
    // missing file or a folder each give 2.
    const Case cases[] = {
        {{}, 2},
        {{"--json"}, 2},
        {{"--bogus", path_}, 2},
        {{path_, path_}, 2},
        {{(dir_ / "missing.rnk").string()}, 2},
        {{dir_.string()}, 2},  // a folder
        {{"--help"}, 0},
        {{"--", path_}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(run(c.args).status, c.status);
    }
}

TEST(ZprankReport, CountsFollowThePointClassesWithTheTenthBallHalved) {
    RankingTable table;
    for (int i = 1; i <= kRankingEntries; ++i)
        table.entries[i] = EmptyRankingEntry();
    RankingEntry& e = table.entry(2, 3);
    // Each pair straddles a class edge, and the tenth ball's 150 counts as 75. Read against
    // {1,3,2,2,2}: 100 alone; 99, 70 and 75; 69 and 40; 39 and 1; 0 and -5.
    const int points[] = {100, 99, 70, 69, 40, 39, 1, 0, -5, 150};
    for (int ball = 1; ball <= 10; ++ball)
        e.points[ball] = static_cast<std::int16_t>(points[ball - 1]);
    const auto reports = zprank::ReportRankingTable(table);
    // Reports come in table order, so index RankingIndex(2, 3) - 1 is the report for level 2, rank
    // 3.
    const zprank::EntryReport& r = reports[static_cast<std::size_t>(RankingIndex(2, 3) - 1)];
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.rank, 3);
    // ホ 強 ヒ ヘ 空: 150 on the tenth ball is 75, a strong hit.
    EXPECT_EQ(r.counts, (ClassCounts{1, 3, 2, 2, 2}));
}

}  // namespace
}  // namespace zephron
