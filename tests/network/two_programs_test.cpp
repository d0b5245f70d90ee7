// Two real programs in one virtual X server, on 127.0.0.1 and 127.0.0.2, reach the match board
// through their windows: A searches B in its opponent list and asks it for a match, B accepts,
// A decides the conditions, B confirms them, both boards open; closing them gives the menus back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "loopback.h"
#include "network/model/opponent_file.h"
#include "support/program_run.h"

using namespace zephron;
using namespace zephron::network;
namespace fs = std::filesystem;

namespace {

// Arguments: home A, home B, program, port, output folder. Each program's test report says when
// its windows are up and where their controls, menu entries and list rows are.
// clang-format off
constexpr const char* kScript = R"sh(set -u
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
xdotool windowfocus --sync "$c"; sleep 0.3
for i in 1 2 3 4 5; do xdotool key Tab; done; xdotool key space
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
# Closing a board before the last ball leaves the match invalid: the other side says so in a
# "対戦終了" box (and may the closing side), which is answered before that side closes its board.
close_board() {
  local w=$1 r=$2 side=$3 mark
  mark=$(report=$r report_lines)
  xdotool windowfocus --sync "$w"; xdotool key Escape
  report=$r await_hidden 30 frmTaisen "$mark" || fail "the board of $side stays"
}
answer_end() {
  local e
  e=$(await_window "$2" --all --pid "$1" --name '対戦終了') || return 1
  xdotool windowfocus --sync "$e"; xdotool key Return
}
close_board "$ba" "$ra" a
answer_end $pb 30 || fail "B is not told the match ended"
answer_end $pa 5 || true
close_board "$bb" "$rb" b
window_shown --all --pid $pa --name '対戦結果' && fail "A's board stays"
touch "$a/boards-seen"
kill -TERM $pa $pb; wait
)sh";
// clang-format on

TEST(TwoPrograms, ReachTheMatchBoardThroughTheirWindows) {
    if (!zephron::testing::onPath("xvfb-run") || !zephron::testing::onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs them)";
    const quint16 port = test::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    const fs::path root = fs::temp_directory_path() / ("zephron-two-programs-" + std::to_string(::getpid()));
    const fs::path a = root / "a", b = root / "b";
    fs::remove_all(root);
    fs::create_directories(a);
    fs::create_directories(b);
    for (const fs::path& home : {a, b}) {
        core::Settings settings(home.string(), "1.0.0");
        settings.read();
        ASSERT_TRUE(settings.write(core::setting::AcceptMatches, "1"));
    }
    ASSERT_TRUE(OpponentFile((a / kOpponentFileName).string()).add("ともだち", *ParseDotted("127.0.0.2")));
    std::ofstream(root / "run.sh") << zephron::testing::kWindowSearch << kScript;

    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' bash '" +
                                (root / "run.sh").string() + "' '" + a.string() + "' '" + b.string() + "' '" +
                                ZEPHRON_PROGRAM + "' '" + std::to_string(port) + "' '" + ZEPHRON_TEST_OUTPUT +
                                "'";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << zephron::testing::readTextFile(a / "failed.txt")
                         << zephron::testing::readTextFile(a / "stderr.txt")
                         << zephron::testing::readTextFile(b / "stderr.txt");
    EXPECT_TRUE(fs::exists(a / "boards-seen"));
    // Accepting stays stored on both sides.
    for (const fs::path& home : {a, b}) {
        core::Settings settings(home.string(), "1.0.0");
        settings.read();
        EXPECT_EQ(settings.text(core::setting::AcceptMatches), "1");
    }
    fs::remove_all(root);
}

}  // namespace
