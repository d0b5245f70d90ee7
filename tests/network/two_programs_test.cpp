// Two real programs in one virtual X server, on 127.0.0.1 and 127.0.0.2, reach the match board
// through their windows: A searches B in its opponent list and asks it for a match, B accepts,
// A decides the conditions, B confirms them, both boards open. Then either a board is closed
// before the end (the match is left, the menus come back), or the two play all twenty balls
// through their windows to a winner and both save the same match record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "loopback.h"
#include "network/model/match_record.h"
#include "network/model/opponent_file.h"
#include "support/program_run.h"

using namespace zephron;
using namespace zephron::network;
namespace fs = std::filesystem;

namespace {

// Arguments: home A, home B, program, port, output folder. Each program's test report says when
// its windows are up and where their controls, menu entries and list rows are. A run puts a
// definition of `decide_conditions DIALOG` (A's conditions) before this, and after it what the
// two do on their boards.
// clang-format off
constexpr const char* kReachBoards = R"sh(set -u
a="$1"; b="$2"; program="$3"; port="$4"; out="$5"
ra="$a/report.txt"; rb="$b/report.txt"
export ZEPHRON_MATCH_PORT="$port" QT_QPA_PLATFORM=xcb
pa=; pb=
fail() { echo "$1" >"$a/failed.txt"; kill -TERM $pa $pb; wait; exit 90; }
ZEPHRON_HOME="$a" ZEPHRON_MATCH_ADDRESS=127.0.0.1 "$program" --test-report "$ra" >"$a/stdout.txt" 2>"$a/stderr.txt" &
pa=$!
report=$ra await_shown 30 frmmain || fail "A has no main window"
ZEPHRON_HOME="$b" ZEPHRON_MATCH_ADDRESS=127.0.0.2 "$program" --test-report "$rb" >"$b/stdout.txt" 2>"$b/stderr.txt" &
pb=$!
find() { await_window 30 --all --pid "$1" --name "$2"; }
wa=$(find $pa 'ザルバト'); [ -n "$wa" ] || fail "A has no main window"
wb=$(find $pb 'ザルバト'); [ -n "$wb" ] || fail "B has no main window"
report=$rb await_shown 30 frmmain || fail "B has no main window"
mark=$(report=$rb report_lines)
xdotool windowmove "$wb" 0 600
report=$rb await_report 30 '^widget	frmmain	' "$mark" >/dev/null || fail "B's window did not move"
report=$ra click mnuGame frmmain || fail "A has no game menu"
report=$ra click mnuTaisen mnuGame || fail "A has no match entry"
t=$(find $pa '対戦相手を決める'); [ -n "$t" ] || fail "A has no opponent dialog"
report=$ra click cmdSeach frmTsushin || fail "A cannot search"
report=$ra click lstIP2:0 frmTsushin || fail "A finds no opponent"
report=$ra click cmdReq frmTsushin || fail "A cannot ask"
h=$(find $pb '対戦の申し込み'); [ -n "$h" ] || fail "B shows no request"
xdotool windowfocus --sync "$h"; xdotool key space
m=$(find $pa '対戦申し込み結果'); [ -n "$m" ] || fail "A hears no answer"
xdotool windowfocus --sync "$m"; xdotool key Return
c=$(find $pa '対戦条件の決定'); [ -n "$c" ] || fail "A has no conditions dialog"
decide_conditions "$c"
j=$(find $pb '対戦条件の決定'); [ -n "$j" ] || fail "B has no confirmation"
xdotool windowfocus --sync "$j"; sleep 0.3; xdotool key Tab; xdotool key space
m=$(find $pa '対戦条件が受け入れられました'); [ -n "$m" ] || fail "A hears no agreement"
xdotool windowfocus --sync "$m"; xdotool key Return
ba=$(find $pa '対戦結果'); [ -n "$ba" ] || fail "A shows no board"
bb=$(find $pb '対戦結果'); [ -n "$bb" ] || fail "B shows no board"
report=$ra await_shown 30 frmTaisen || fail "A's board is not up"
report=$rb await_shown 30 frmTaisen || fail "B's board is not up"
mark=$(report=$rb report_lines)
xdotool windowmove "$bb" 640 620
report=$rb await_report 30 '^widget	frmTaisen	' "$mark" >/dev/null || fail "B's board did not move"
import -window root "$out/network-two-boards.png" 2>/dev/null
)sh";

// Shell helpers of both runs, put before the script.
constexpr const char* kBoardHelpers = R"sh(
# Answers the "対戦終了" box of program $1 that shows within $2 seconds.
answer_end() {
  local e
  e=$(await_window "$2" --all --pid "$1" --name '対戦終了') || return 1
  xdotool windowfocus --sync "$e"; xdotool key Return
}
)sh";

// The conditions as they come: A bats first, no handicaps, 30 points.
constexpr const char* kPlainConditions = R"sh(
decide_conditions() {
  xdotool windowfocus --sync "$1"; sleep 0.3
  for i in 1 2 3 4 5; do xdotool key Tab; done; xdotool key space
}
)sh";

constexpr const char* kLeaveEarly = R"sh(
# Closing a board before the last ball leaves the match invalid: the other side says so in a
# "対戦終了" box (and may the closing side), which is answered before that side closes its board.
close_board() {
  local w=$1 r=$2 side=$3 mark
  mark=$(report=$r report_lines)
  xdotool windowfocus --sync "$w"; xdotool key Escape
  report=$r await_hidden 30 frmTaisen "$mark" || fail "the board of $side stays"
}
close_board "$ba" "$ra" a
answer_end $pb 30 || fail "B is not told the match ended"
answer_end $pa 5 || true
close_board "$bb" "$rb" b
window_shown --all --pid $pa --name '対戦結果' && fail "A's board stays"
touch "$a/boards-seen"
kill -TERM $pa $pb; wait
)sh";

// A bats first and gives B a handicap of 500, so that the match has a winner; 40 points.
constexpr const char* kHandicapConditions = R"sh(
decide_conditions() {
  report=$ra click txtHandy_1 frmTaisenJoken2 || fail "A has no handicap box"
  xdotool key ctrl+a; xdotool type 500
  report=$ra click cboPoint frmTaisenJoken2 || fail "A has no points box"
  xdotool key Down Return
  report=$ra click cmdOk frmTaisenJoken2 || fail "A cannot decide"
}
)sh";

// The twenty balls through the windows: for each, the pitching side's choice window takes a
// pitch by its controls (every fourth ball ハイスピード as chosen, else おまかせ), and the batter
// plays the ball in its main window once the ball is there, swinging 0.25 to 0.45 seconds after
// the release.
// Then both "対戦終了" boxes, the finished boards, the last match watched again from A's game
// menu (which the end gave back), and both boards closed.
constexpr const char* kPlayToTheEnd = R"sh(
shown_count() { grep -c "^shown	$1	" "$report" 2>/dev/null || true; }
await_shown_count() {
  local deadline=$((SECONDS + $1))
  until [ "$(shown_count "$2")" -ge "$3" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
# Plays the batter's ball, swinging $1 seconds after the release (what the player chooses).
play_match_ball() {
  local mark
  mark=$(report_lines); xdotool key space; await_panel 30 1 'いくぜっ！' "$mark" || return 1
  mark=$(report_lines); xdotool key Return; await_panel 30 1 'うおりゃー！' "$mark" || return 1
  sleep "$1"; xdotool key space
}
thrown_a=0; thrown_b=0
for t in $(seq 0 19); do
  n=$((t / 2 + 1))
  if [ $((t % 2)) -eq 0 ]; then
    thrown_b=$((thrown_b + 1)); k=$thrown_b; pp=$pb; pr=$rb; br=$ra; bw=$wa
  else
    thrown_a=$((thrown_a + 1)); k=$thrown_a; pp=$pa; pr=$ra; br=$rb; bw=$wb
  fi
  report=$pr await_shown_count 60 frmKyushu "$k" || fail "ball $((t + 1)): no pitch choice"
  w=$(await_window 30 --all --pid "$pp" --name '球種の選択') || fail "ball $((t + 1)): no pitch choice window"
  xdotool windowraise "$w"
  if [ $((t % 4)) -eq 1 ]; then
    report=$pr click optSpeed_1 frmKyushu || fail "ball $((t + 1)): no speed to choose"
    report=$pr click cmdNageru frmKyushu || fail "ball $((t + 1)): the chosen pitch is not thrown"
  else
    report=$pr click cmdOmakase frmKyushu || fail "ball $((t + 1)): おまかせ is not thrown"
  fi
  report=$br await_panel 60 1 "対戦 ${n}球目：ｽﾍﾟｰｽｷｰ or ﾘﾀｰﾝｷｰでｽﾀｰﾄ" || fail "ball $((t + 1)) does not reach the batter"
  xdotool windowfocus --sync "$bw"
  report=$br play_match_ball "0.$((25 + 10 * (t % 3)))" || fail "ball $((t + 1)) is not played"
done
answer_end $pa 60 || fail "A does not say the match ended"
answer_end $pb 60 || fail "B does not say the match ended"
import -window root "$out/network-two-programs-finished.png" 2>/dev/null
report=$ra click mnuGame frmmain || fail "A's game menu is not back"
report=$ra click mnuTaisenKiroku mnuGame || fail "A has no entry to watch the match"
report=$ra await_shown 30 frmKansen || fail "A does not show the match again"
w=$(await_window 30 --all --pid $pa --name '対戦の記録') || fail "A does not show the match again"
report=$ra click cmdSaigo frmKansen || fail "A cannot go to the end of the match"
import -window root "$out/network-two-programs-watched.png" 2>/dev/null
mark=$(report=$ra report_lines)
xdotool windowfocus --sync "$w"; xdotool key Escape
report=$ra await_hidden 30 frmKansen "$mark" || fail "A's watch window stays"
for side in a b; do
  if [ $side = a ]; then w=$ba; r=$ra; else w=$bb; r=$rb; fi
  mark=$(report=$r report_lines)
  xdotool windowfocus --sync "$w"; xdotool key Escape
  report=$r await_hidden 30 frmTaisen "$mark" || fail "the board of $side stays"
done
touch "$a/match-finished"
kill -TERM $pa $pb; wait
)sh";
// clang-format on

// Two homes that accept matches, A knowing B; runs `script` under a virtual X server with the
// shell helpers and removes the homes afterwards (kept on failure, for their reports).
class TwoPrograms : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!zephron::testing::onPath("xvfb-run") || !zephron::testing::onPath("xdotool"))
            GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs them)";
        port = test::FreeLoopbackPort();
        ASSERT_NE(port, 0);
        root = fs::temp_directory_path() / ("zephron-two-programs-" + std::to_string(::getpid()));
        a = root / "a";
        b = root / "b";
        fs::remove_all(root);
        fs::create_directories(a);
        fs::create_directories(b);
        for (const fs::path& home : {a, b}) {
            core::Settings settings(home.string(), "1.0.0");
            settings.read();
            ASSERT_TRUE(settings.write(core::setting::AcceptMatches, "1"));
        }
        ASSERT_TRUE(
            OpponentFile((a / kOpponentFileName).string()).add("ともだち", *ParseDotted("127.0.0.2")));
    }
    void TearDown() override {
        if (!HasFailure() && !root.empty())
            fs::remove_all(root);
    }

    void run(const std::string& script) {
        std::ofstream(root / "run.sh") << zephron::testing::kWindowSearch << kBoardHelpers << script;
        const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' bash '" +
                                    (root / "run.sh").string() + "' '" + a.string() + "' '" + b.string() +
                                    "' '" + ZEPHRON_PROGRAM + "' '" + std::to_string(port) + "' '" +
                                    ZEPHRON_TEST_OUTPUT + "'";
        const int status = std::system(command.c_str());
        ASSERT_EQ(status, 0) << zephron::testing::readTextFile(a / "failed.txt")
                             << zephron::testing::readTextFile(a / "stderr.txt")
                             << zephron::testing::readTextFile(b / "stderr.txt");
    }

    quint16 port = 0;
    fs::path root, a, b;
};

TEST_F(TwoPrograms, ReachTheMatchBoardThroughTheirWindows) {
    run(std::string(kPlainConditions) + kReachBoards + kLeaveEarly);
    EXPECT_TRUE(fs::exists(a / "boards-seen"));
    // Accepting stays stored on both sides.
    for (const fs::path& home : {a, b}) {
        core::Settings settings(home.string(), "1.0.0");
        settings.read();
        EXPECT_EQ(settings.text(core::setting::AcceptMatches), "1");
    }
}

TEST_F(TwoPrograms, PlayAWholeMatchThroughTheirWindowsToAWinner) {
    run(std::string(kHandicapConditions) + kReachBoards + kPlayToTheEnd);
    EXPECT_TRUE(fs::exists(a / "match-finished"));
    // Both programs saved the same finished match, with the conditions A decided, and each
    // record passes the record check tool. The names are each board's: A calls B by its
    // opponent list's name, B calls A by the name A asked with.
    const auto recordA = LoadMatchRecord((a / kMatchRecordFile).string());
    const auto recordB = LoadMatchRecord((b / kMatchRecordFile).string());
    ASSERT_TRUE(recordA && recordB);
    EXPECT_EQ(recordA->names[1], "ともだち");
    EXPECT_EQ(recordB->names[0], recordA->names[0]);
    MatchRecord withoutNamesA = *recordA, withoutNamesB = *recordB;
    withoutNamesA.names = withoutNamesB.names = {};
    EXPECT_EQ(FormatMatchRecord(withoutNamesA), FormatMatchRecord(withoutNamesB));
    EXPECT_EQ(recordA->end, PlayEnd::Finished);
    EXPECT_EQ(recordA->balls.size(), 20u);
    EXPECT_EQ(recordA->handicaps[0], 0);
    EXPECT_EQ(recordA->handicaps[1], 500);
    EXPECT_EQ(recordA->points, 40);
    EXPECT_GE(recordA->winner, 0);
    int chosen = 0;
    for (const PlayedBall& ball : recordA->balls)
        chosen += ball.choice.free ? 0 : 1;
    EXPECT_EQ(chosen, 5);
    for (const fs::path& home : {a, b}) {
        const std::string command = std::string(ZEPHRON_ZPCHECK) + " --match '" +
                                    (home / kMatchRecordFile).string() + "' >'" +
                                    (home / "zpcheck.txt").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << zephron::testing::readTextFile(home / "zpcheck.txt");
    }
}

}  // namespace
