// zpcheck as users run it: replay files on disk, the tool's output lines and its exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/binary_io.h"
#include "core/pitch_tables.h"
#include "core/simulate.h"
#include "network/model/match_record.h"
#include "replay_report.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"
#include "tool_text.h"

using namespace zephron::core;

namespace zephron {
namespace {

namespace fs = std::filesystem;

// Added to every expected total unless a case swings at ball 10 itself.
constexpr int kChanceLeftAlone = -50;  // the tenth ball left alone (special types other than 6 and 8)

// ---- records ----

// A finished game in which nothing was swung at: ordinary balls score 0, the chance ball costs 50.
ReplayRecord leftAloneGame(char levelCode = '1') {
    ReplayRecord r;
    r.clearBalls();
    // Padded with blanks to ten characters; the tool's output shows it trimmed as "TARO".
    r.playerName = "TARO      ";
    r.levelCode = levelCode;
    // Balls are numbered 1 to 10, so the per-ball arrays are indexed from 1.
    for (int i = 1; i <= 10; ++i) {
        r.speedCode[i] = r.stopCode[i] = r.specialCode[i] = '0';
    }
    // Nine ordinary balls at 0 plus the chance ball at -50.
    r.finalScore = kChanceLeftAlone;
    return r;
}

void setPitch(ReplayRecord& r, int ball, char speed, char stops, char special) {
    r.speedCode[ball] = speed;
    r.stopCode[ball] = stops;
    r.specialCode[ball] = special;
}

// The first index of the ball's flight that lies in the home-run window, or -1.
int homeRunIndex(const ReplayRecord& r, int ball) {
    // Stop and special codes are digits read by subtracting '0'; the speed goes through
    // SpeedCodeToType because letter codes also occur.
    const PitchRecord pitch{static_cast<std::int16_t>(SpeedCodeToType(r.speedCode[ball])),
                            static_cast<std::int16_t>(r.stopCode[ball] - '0'),
                            static_cast<std::int16_t>(r.specialCode[ball] - '0')};
    // A fixed seed keeps the built flight the same on every run.
    SeededRandom unused(1);
    Trajectory t;
    // A pitch that cannot be built yields -1, which the caller's ASSERT_GE turns into a failure.
    if (!BuildPitchTrajectory(pitch, r.stepsOf(ball), unused, t)) {
        return -1;
    }
    // Scans from the start, so the earliest index wins; the window is half-open, kHomeRunEnd
    // itself is outside.
    for (int i = 0; i < kTrajectorySize; ++i) {
        if (t[i] >= field::kHomeRunStart && t[i] < field::kHomeRunEnd) {
            return i;
        }
    }
    return -1;
}

// ---- files and runs ----

using testing::ToolRun;

class ZpcheckTest : public ::testing::Test {
  protected:
    // Each test gets a new "zt" folder, removed with all its files afterwards.
    void SetUp() override { dir_ = testing::MakeShortTempFolder(); }
    void TearDown() override { fs::remove_all(dir_); }

    // The file's path in UTF-8, as the game names files.
    std::string writeBytes(const std::string& name, const Bytes& bytes) {
        // pathFromUtf8 makes Japanese names into the right path on every platform; the returned
        // text is the UTF-8 bytes of the path whatever the platform's narrow encoding.
        const fs::path p = dir_ / pathFromUtf8(name);
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const std::u8string text = p.u8string();
        return std::string(text.begin(), text.end());
    }
    std::string writeRecord(const std::string& name, const ReplayRecord& r) {
        return writeBytes(name, EncodeReplayRecord(r));
    }

    // Error output is kept apart in err, since the tests compare out exactly.
    ToolRun run(const std::vector<std::string>& args) { return testing::RunTool(ZPCHECK_PATH, args); }

    // Splits on '\n'; a last piece without a newline is not returned but flagged by the
    // expectation. Empty output gives no lines and passes.
    std::vector<std::string> lines(const std::string& out) {
        std::vector<std::string> result;
        std::size_t start = 0;
        for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
            result.push_back(out.substr(start, nl - start));
        }
        EXPECT_EQ(start, out.size()) << "output does not end with a newline";
        return result;
    }

    fs::path dir_;
};

// ---- passing records and the output of a pass ----

TEST_F(ZpcheckTest, GameLeftAloneThroughoutPassesWithTheChanceBallPenalty) {
    const std::string file = writeRecord("alone.rpy", leftAloneGame());

    // Text form: file, trimmed player name, level, final score, the ten ball scores, then OK.
    const ToolRun text = run({file});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out,
              file + ": player \"TARO\", level 1, final score -50, balls 0 0 0 0 0 0 0 0 0 -50: OK\n");

    // The file name goes through the same JsonString escaping the tool uses, so the whole line can
    // be compared.
    const ToolRun json = run({"--json", file});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out, "{\"file\":" + tools::JsonString(file) +
                            ",\"valid\":true,\"level\":1,\"finalScore\":-50,"
                            "\"balls\":[0,0,0,0,0,0,0,0,0,-50],\"total\":-50}\n");
}

// The stored score 0 disagrees with the recomputed total -50: status 1, yet balls and total are
// still reported.
TEST_F(ZpcheckTest, GameLeftAloneWithFinalScoreZeroFails) {
    ReplayRecord r = leftAloneGame();
    r.finalScore = 0;
    const ToolRun json = run({"--json", writeRecord("zero.rpy", r)});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("\"valid\":false,\"level\":1,\"finalScore\":0,\"balls\":[0,0,0,0,0,0,0,0,0,-50],"
                            "\"total\":-50}"),
              std::string::npos)
        << json.out;
}

// A swing in the home-run window scores 100, on the chance ball 200; each case swings at one ball.
TEST_F(ZpcheckTest, HomeRunSwingsScoreFromTheRecordedFlight) {
    // ball is the one swung at; steps are written into that ball's randomStep slots; points is
    // what that swing should score.
    struct Case {
        const char* what;
        char level;
        int ball;
        char speed, stops, special;
        RandomSteps steps;
        int points;
    };
    // Only the random-speed case (speed '5') records steps; the others get -1 in all four slots.
    const RandomSteps none{-1, -1, -1, -1};
    const Case cases[] = {
        {"plain ball", '1', 1, '0', '0', '0', none, 100},
        {"three stops", '3', 4, '2', '3', '0', none, 100},
        {"slowing ball", '5', 5, '3', '1', '0', none, 100},
        {"random speed, recorded steps", '5', 6, '5', '2', '0', {60.5f, 140.25f, 95.0f, 71.5f}, 100},
        {"serious letter code", 'X', 7, 'A', '1', '4', none, 100},
        {"boomerang on its way in", '9', 8, 'C', '0', '8', none, 100},
        {"chance ball", '2', 10, '1', '0', '0', none, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplayRecord r = leftAloneGame(c.level);
        setPitch(r, c.ball, c.speed, c.stops, c.special);
        // Written before homeRunIndex reads them through stepsOf, so the test's flight matches the
        // one the checker rebuilds.
        for (int k = 0; k < 4; ++k) {
            r.randomStep[k][c.ball] = c.steps[k];
        }
        // The swing is placed on the first index inside the window.
        const int mark = homeRunIndex(r, c.ball);
        ASSERT_GE(mark, 0) << "the flight never crosses the home-run window";
        r.swingMark[c.ball] = static_cast<std::int16_t>(mark);
        // Slot ball-1 holds the swung ball; slot 9 starts at the chance ball's -50 and is
        // overwritten when the case's ball is 10.
        std::vector<int> balls(10, 0);
        balls[9] = kChanceLeftAlone;
        balls[c.ball - 1] = c.points;
        // Ball 4 at 100 gives 100 + (-50) = 50; the chance ball at 200 gives 200 alone.
        const int total = c.ball == 10 ? c.points : c.points + kChanceLeftAlone;
        r.finalScore = static_cast<std::int16_t>(total);

        // Calls the checker directly rather than running the tool, so the report's optional fields
        // can be compared.
        const auto report = zpcheck::CheckReplayRecord("r", r);
        EXPECT_TRUE(report.valid) << report.failure;
        EXPECT_EQ(report.balls, std::optional(balls));
        EXPECT_EQ(report.total, std::optional(total));
        // One index earlier the ball has not reached the window yet: the swing is worth less.
        r.swingMark[c.ball] = static_cast<std::int16_t>(mark - 1);
        // value_or(total) makes a missing total fail this too, since total is not less than
        // itself.
        EXPECT_LT(zpcheck::CheckReplayRecord("r", r).total.value_or(total), total);
    }
}

// Shift-JIS bytes in the record are printed converted, with the padding blanks dropped.
TEST_F(ZpcheckTest, PlayerNameIsShownAsUtf8WithoutTrailingBlanks) {
    ReplayRecord r = leftAloneGame();
    r.playerName = "\x83\x55\x83\x8b\x83\x6f\x83\x67  ";  // ザルバト in Shift-JIS
    const ToolRun text = run({writeRecord("name.rpy", r)});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("player \"ザルバト\", level 1"), std::string::npos) << text.out;
}

// ---- the field tests ----

TEST_F(ZpcheckTest, FieldBoundsDecideTheCheck) {
    // edit is applied to leftAloneGame; valid is the expected verdict.
    struct Case {
        const char* what;
        void (*edit)(ReplayRecord&);
        bool valid;
        bool recomputed;  // the fields allow recomputing the balls
    };
    // Bounds shown: swing marks -1 to 999, stop codes up to '3', special codes up to '9', digit
    // speeds up to '7', and letter speeds only at levels 9 and X.
    const Case cases[] = {
        {"swing mark -1", [](ReplayRecord& r) { r.swingMark[3] = -1; }, true, true},
        {"swing mark 500", [](ReplayRecord& r) { r.swingMark[3] = 500; }, true, true},
        {"swing mark 999 (the last usable entry)", [](ReplayRecord& r) { r.swingMark[3] = 999; }, true, true},
        {"chance ball swung at entry 500: an early miss, not a ball left alone",
         [](ReplayRecord& r) {
             // A swing at entry 500 on the chance ball is an early miss worth -100, twice the -50
             // of leaving it alone, so the final score moves to -100.
             r.swingMark[10] = 500;
             r.finalScore = -100;
         },
         true, true},
        {"swing mark -2", [](ReplayRecord& r) { r.swingMark[3] = -2; }, false, false},
        {"swing mark 1000 (the never-used last entry)", [](ReplayRecord& r) { r.swingMark[3] = 1000; }, false,
         false},
        {"stop code 3", [](ReplayRecord& r) { r.stopCode[2] = '3'; }, true, true},
        {"stop code 4", [](ReplayRecord& r) { r.stopCode[2] = '4'; }, false, false},
        {"special code 9", [](ReplayRecord& r) { r.specialCode[2] = '9'; }, true, true},
        {"special code past 9", [](ReplayRecord& r) { r.specialCode[2] = ':'; }, false, false},
        {"speed code 7", [](ReplayRecord& r) { r.speedCode[5] = '7'; }, true, true},
        {"speed code 8", [](ReplayRecord& r) { r.speedCode[5] = '8'; }, false, false},
        {"speed code 9 at level X",
         [](ReplayRecord& r) {
             r.levelCode = 'X';
             r.speedCode[5] = '9';
         },
         false, false},
        {"letter code at level 8",
         [](ReplayRecord& r) {
             r.levelCode = '8';
             r.speedCode[5] = 'J';
         },
         false, false},
        {"letter code at level 9",
         [](ReplayRecord& r) {
             r.levelCode = '9';
             r.speedCode[5] = 'J';
         },
         true, true},
        {"letter code at level X",
         [](ReplayRecord& r) {
             r.levelCode = 'X';
             r.speedCode[5] = 'G';
         },
         true, true},
        {"unknown letter at level 9",
         [](ReplayRecord& r) {
             r.levelCode = '9';
             r.speedCode[5] = 'Z';
         },
         false, false},
        {"ball not thrown", [](ReplayRecord& r) { setPitch(r, 10, 'X', 'X', 'X'); }, false, false},
        {"a handicap is not added", [](ReplayRecord& r) { r.startScore = 120; }, true, true},
        {"final score including the handicap",
         [](ReplayRecord& r) {
             r.startScore = 120;
             r.finalScore = static_cast<std::int16_t>(r.finalScore + 120);
         },
         false, true},
        {"final score one more", [](ReplayRecord& r) { ++r.finalScore; }, false, true},
        {"final score one less", [](ReplayRecord& r) { --r.finalScore; }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplayRecord r = leftAloneGame();
        c.edit(r);
        const auto report = zpcheck::CheckReplayRecord("r", r);
        EXPECT_EQ(report.valid, c.valid) << report.failure;
        // A failure message is given exactly when the record is invalid.
        EXPECT_EQ(report.valid, report.failure.empty());
        EXPECT_EQ(report.balls.has_value(), c.recomputed);
        EXPECT_EQ(report.total.has_value(), c.recomputed);
    }
}

TEST_F(ZpcheckTest, LevelCodesAndTheLevelReported) {
    // '0' to '9' report that number and 'X' reports 10; lowercase, other letters and NUL are
    // rejected with no level.
    const struct {
        char code;
        bool valid;
        std::optional<int> level;
    } cases[] = {{'0', true, 0},
                 {'1', true, 1},
                 {'9', true, 9},
                 {'X', true, 10},
                 {'x', false, std::nullopt},
                 {'A', false, std::nullopt},
                 {'\0', false, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("level code ") + c.code);
        const auto report = zpcheck::CheckReplayRecord("r", leftAloneGame(c.code));
        EXPECT_EQ(report.valid, c.valid);
        EXPECT_EQ(report.level, c.level);
    }
}

// ---- files of odd sizes ----

TEST_F(ZpcheckTest, ShortFilesReadAsZerosAndAreRejected) {
    // The encoded record cut to 0, 10, 13 and 100 bytes; each cut is an invalid record (status 1),
    // not a read error.
    const Bytes full = EncodeReplayRecord(leftAloneGame());
    for (std::size_t size : {0, 10, 13, 100}) {
        SCOPED_TRACE(size);
        const std::string file = writeBytes("short.rpy", Bytes(full.begin(), full.begin() + size));
        const ToolRun json = run({"--json", file});
        EXPECT_EQ(json.status, 1);
        // Exactly one line per file, even for an empty one.
        EXPECT_EQ(lines(json.out).size(), 1u);
        EXPECT_NE(json.out.find("\"valid\":false"), std::string::npos) << json.out;
    }
    const std::string tenBytes = writeBytes("ten.rpy", Bytes(full.begin(), full.begin() + 10));
    // The ten-byte file reports finalScore 0 with level, balls and total all null.
    EXPECT_EQ(run({"--json", tenBytes}).out, "{\"file\":" + tools::JsonString(tenBytes) +
                                                 ",\"valid\":false,\"level\":null,\"finalScore\":0,"
                                                 "\"balls\":null,\"total\":null}\n");
}

TEST_F(ZpcheckTest, SecondRecordOfAPitcherGameDoesNotAffectTheCheck) {
    for (const bool passing : {true, false}) {
        SCOPED_TRACE(passing ? "passing game" : "failing game");
        ReplayRecord r = leftAloneGame();
        if (!passing) {
            r.finalScore = 7;
        }
        Bytes bytes = EncodeReplayRecord(r);
        // Everything after the first record is filled with 0xFF; the asserted 516 bytes make each
        // record 258 bytes.
        bytes.resize(2 * kReplayRecordSize, 0xFF);  // a pitcher record of garbage
        const std::string file = writeBytes("pitcher.rpy", bytes);
        ASSERT_EQ(fs::file_size(file), 516u);
        const ToolRun json = run({"--json", file});
        // Only the first record decides the verdict, whatever the garbage after it.
        EXPECT_EQ(json.status, passing ? 0 : 1);
        EXPECT_NE(json.out.find(passing ? "\"valid\":true" : "\"valid\":false"), std::string::npos)
            << json.out;
    }
}

// ---- several files, exit status and usage ----

TEST_F(ZpcheckTest, ExitStatusSummarisesAllFiles) {
    // 100 against the recomputed -50 makes this record fail.
    ReplayRecord bad = leftAloneGame();
    bad.finalScore = 100;
    const std::string good1 = writeRecord("good1.rpy", leftAloneGame());
    const std::string good2 = writeRecord("good2.rpy", leftAloneGame('X'));
    const std::string failing = writeRecord("bad.rpy", bad);
    const std::string missing = (dir_ / "missing.rpy").string();
    const struct {
        std::vector<std::string> files;
        int status;
    } cases[] = {
        {{good1, good2}, 0}, {{good1, failing, good2}, 1},   {{failing, good1}, 1},
        {{missing}, 2},      {{failing, missing, good1}, 2}, {{missing, failing}, 2},
    };
    for (const auto& c : cases) {
        const ToolRun r = run(c.files);
        EXPECT_EQ(r.status, c.status) << r.out;
        const auto out = lines(r.out);
        // One line per file, the missing one included.
        ASSERT_EQ(out.size(), c.files.size()) << r.out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // rfind with position 0 only matches at the start, so this is a prefix test.
            EXPECT_EQ(out[i].rfind(c.files[i] + ": ", 0), 0u) << "lines follow the order of the files";
        }
    }
}

TEST_F(ZpcheckTest, UnreadableFileIsReportedInBothFormats) {
    const std::string missing = (dir_ / "missing.rpy").string();
    // JSON keeps the same message in an "error" field and reports the record fields as nulls.
    EXPECT_EQ(run({missing}).out, missing + ": cannot read the file: no such file\n");
    EXPECT_EQ(run({"--json", missing}).out, "{\"file\":" + tools::JsonString(missing) +
                                                ",\"valid\":false,\"level\":null,\"finalScore\":0,"
                                                "\"balls\":null,\"total\":null,"
                                                "\"error\":\"cannot read the file: no such file\"}\n");
}

TEST_F(ZpcheckTest, AFolderIsAReadErrorNotACrash) {
    // A folder counts as unreadable, status 2.
    const ToolRun r = run({dir_.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, dir_.string() + ": cannot read the file: not a regular file\n");
}

// A name in Japanese reaches the tool whole (on Windows through its UTF-16 command line, whatever
// the ANSI code page) and comes back in its report as given.
TEST_F(ZpcheckTest, AJapaneseFileNameIsReadAndNamedAsGiven) {
    const std::string file = writeRecord("太郎の試合.rpy", leftAloneGame());
    const ToolRun text = run({file});
    EXPECT_EQ(text.status, 0) << text.out << text.err;
    EXPECT_EQ(text.out.rfind(file + ": player \"TARO\"", 0), 0u) << text.out;
}

TEST_F(ZpcheckTest, DoubleDashEndsTheOptions) {
    const std::string file = writeRecord("-x.rpy", leftAloneGame());
    // The bare name after "--" is looked up in the working folder, where it is not; it must fail
    // as a missing file, not as an option.
    const ToolRun r = run({"--", fs::path(file).filename().string()});
    // Run from the test's folder so that the name starting with "-" is taken as it is.
    const ToolRun inFolder = run({"--json", "--", file});
    EXPECT_EQ(inFolder.status, 0) << inFolder.err;
    EXPECT_NE(inFolder.out.find("\"valid\":true"), std::string::npos);
    EXPECT_NE(r.status, 0);  // the bare name is not in the working folder
    EXPECT_EQ(r.err.find("unknown option"), std::string::npos);
}

// A Windows file name holds neither a quote nor a backslash.
#ifndef _WIN32
TEST_F(ZpcheckTest, FileNamesAreEscapedInJson) {
    // A quote and a backslash in the name come back in JSON as \" and \\.
    const std::string file = writeRecord("a\"b\\c.rpy", leftAloneGame());
    const ToolRun json = run({"--json", file});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out.rfind("{\"file\":\"" + dir_.string() + "/a\\\"b\\\\c.rpy\",\"valid\":true,", 0), 0u)
        << json.out;
}
#endif

TEST_F(ZpcheckTest, UsageErrors) {
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {{{}, 2}, {{"--json"}, 2}, {{"--frobnicate", "x.rpy"}, 2}, {{"--help"}, 0}};
    for (const auto& c : cases) {
        const ToolRun r = run(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(r.status, c.status);
        // Out and err are searched together, so the test holds whichever stream carries the usage
        // text.
        EXPECT_NE((r.out + r.err).find("usage: zpcheck"), std::string::npos);
    }
}

// A finished match in which every pitch was the free choice and nothing was swung at.
network::MatchRecord freeChoiceMatch() {
    // Totals start at the handicaps {40, 0} and each ball's points go to the batter of its turn;
    // winner is -1 on a tie.
    network::MatchRecord m;
    m.matchId = 9;
    m.names = {"あきら", "ちはる"};
    m.handicaps = {40, 0};
    m.points = 30;
    m.totals = m.handicaps;
    for (int turn = 0; turn < network::kMatchTurns; ++turn) {
        const bool chance = network::TurnBall(turn) == 10;
        network::PlayedBall ball;
        ball.turn = turn;
        // Each turn's free choice is drawn from turn + 1, so the turns get different pitches.
        ball.choice = network::FreeChoice(static_cast<std::uint32_t>(turn + 1), chance);
        // A swing of -1 scores the ball as not swung at.
        ball.points = network::BallPoints(ball.choice, -1, chance);
        m.totals[network::TurnBatter(turn)] += ball.points;
        m.balls.push_back(ball);
    }
    m.end = network::PlayEnd::Finished;
    m.winner = m.totals[0] == m.totals[1] ? -1 : (m.totals[0] > m.totals[1] ? 0 : 1);
    return m;
}

TEST_F(ZpcheckTest, MatchRecordsAreRecomputedBallByBall) {
    const network::MatchRecord good = freeChoiceMatch();
    const std::string goodFile = (dir_ / "TAISEN.DAT").string();
    ASSERT_TRUE(network::SaveMatchRecord(goodFile, good));
    const ToolRun ok = run({"--match", goodFile});
    EXPECT_EQ(ok.status, 0) << ok.out;
    // The text line starts with the file, "ok" and the first player's name and total, then the
    // second player's name.
    EXPECT_EQ(ok.out.rfind(goodFile + ": ok, あきら " + std::to_string(good.totals[0]) + " - ちはる ", 0), 0u)
        << ok.out;
    EXPECT_NE(ok.out.find("あきらさんの勝ちです"), std::string::npos) << ok.out;

    network::MatchRecord bent = good;
    // The first batter's total is raised by the same 100, so only the per-ball recomputation can
    // catch the change.
    bent.balls[6].points += 100;
    bent.totals[0] += 100;
    const std::string bentFile = (dir_ / "bent.dat").string();
    ASSERT_TRUE(network::SaveMatchRecord(bentFile, bent));
    const ToolRun fails = run({"--match", bentFile});
    EXPECT_EQ(fails.status, 1);
    EXPECT_NE(fails.out.find("4球目(先攻): 得点が"), std::string::npos) << fails.out;

    const std::string notARecord = writeRecord("game.rpy", leftAloneGame());
    // A replay file given as a match record is a read error, status 2, even with a good record
    // after it.
    const ToolRun unreadable = run({"--match", notARecord, goodFile});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.out.find("not a match record"), std::string::npos);
}

}  // namespace
}  // namespace zephron
