// The real program in a virtual X server: a game played with real key presses enters the
// ranking through "ランクイン！", the ranking window plays the entry again and saves it as a
// replay file, and the replay file opens in the per-ball list. Pictures of the ranking window
// and of the per-ball list are left in the build folder for review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

using zephron::testing::onPath;

// Arguments: home, program, picture grabber, output folder. The program's test report says when
// its windows are up and where their controls are; the script waits for those lines.
constexpr const char* kScript = R"SH(set -u
export ZEPHRON_HOME="$1"
export QT_QPA_PLATFORM=xcb ZEPHRON_NOTICES=off
home="$1"; grab="$3"; out="$4"; report="$1/report.txt"
"$2" --exit-report --test-report "$report" >"$home/stdout.txt" 2>"$home/stderr.txt" &
pid=$!
fail() { echo "$1" >"$home/failed.txt"; kill -TERM $pid; wait $pid; exit 90; }
find() { await_window 60 --name "$1"; }
w=$(find 'ザルバト Ver'); [ -n "$w" ] || fail "no main window"
xdotool windowfocus --sync "$w"
for i in $(seq 1 9); do play_ball || fail "ball $i was not counted"; done
mark=$(report_lines)
throw_ball || fail "the last ball was not thrown"
await_shown 60 frmRankin "$mark" || fail "no rank-in dialog"
# The name box takes no key in its first half second, as a late swing would blank the name: a
# player's timing, not a wait for the program.
sleep 0.7; xdotool type --delay 80 Taro
mark=$(report_lines); xdotool key Return
await_report 30 '^shown	frmRank	ランキング - ' "$mark" >/dev/null || fail "no ranking window after the game"
"$grab" "$out/players-ranking-window.png"
mark=$(report_lines); xdotool key Escape
await_report 30 '^shown	frmRank	歴代ランキング - ' "$mark" >/dev/null || fail "no all-time ranking window"
mark=$(report_lines); xdotool key Escape
await_hidden 30 frmRank "$mark" || fail "the all-time ranking window stays"
xdotool windowfocus --sync "$w"; mark=$(report_lines); xdotool key r
await_shown 30 frmRank "$mark" || fail "no ranking window from the menu"
click cmdJuni_1 frmRank || fail "no first rank"
# "ﾌｧｲﾙに保存" sleeps while the ten balls are thrown again and wakes when they are done.
mark=$(report_lines)
click cmdPlay_All frmRank || fail "no play-all button"
await_report 30 '^widget	frmRank	[^	]*	cmdSave	.*	0$' "$mark" >/dev/null || fail "the balls are not thrown again"
click_wait=180 click cmdSave frmRank || fail "the save button does not wake"
d=$(find 'リプレイデータの保存'); [ -n "$d" ] || fail "no save dialog"
xdotool windowfocus --sync "$d"; xdotool type --delay 30 "$home/game.rpy"; xdotool key Return
await_file 30 "$home/game.rpy" || fail "no replay file"
"$grab" "$out/players-ranking-replayed.png"
xdotool windowfocus --sync "$(find '^ランキング - ')"; mark=$(report_lines); xdotool key Escape
await_hidden 30 frmRank "$mark" || fail "the ranking window stays"
xdotool windowfocus --sync "$w"; xdotool key l
d=$(find 'リプレイデータの読み込み'); [ -n "$d" ] || fail "no open dialog"
xdotool windowfocus --sync "$d"; xdotool type --delay 30 "$home/game.rpy"; xdotool key Return
f=$(find '配球リスト'); [ -n "$f" ] || fail "no per-ball list"
"$grab" "$out/players-replay-list.png"
kill -TERM $pid
wait $pid
)SH";

TEST(ProgramRun, AGameIsRankedReplayedFromTheRankingWindowSavedAndOpenedAgain) {
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs them)";
    const fs::path home = fs::temp_directory_path() / ("zephron-players-run-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path script = home / "run.sh";
    std::ofstream(script) << zephron::testing::kWindowSearch << kScript;
    const fs::path out = ZEPHRON_TEST_OUTPUT;
    fs::remove(out / "players-ranking-window.png");

    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' bash '" + script.string() + "' '" +
                                home.string() + "' '" + ZEPHRON_PROGRAM + "' '" + SCREEN_GRAB + "' '" +
                                out.string() + "'";
    const int status = std::system(command.c_str());
    const std::string report = zephron::testing::readTextFile(home / "stdout.txt");
    ASSERT_EQ(status, 0) << zephron::testing::readTextFile(home / "failed.txt") << report
                         << zephron::testing::readTextFile(home / "stderr.txt");

    EXPECT_NE(report.find("＜リプレイモード＞"), std::string::npos) << report;
    EXPECT_EQ(fs::file_size(home / "game.rpy"), 258u);
    // The entry is in both files under the typed name, with a replay that plays.
    for (const char* file : {"ZEPHRON.RNK", "ZEPHRON.RK2"}) {
        const std::string listing = home / "listing.txt";
        const std::string zprank =
            std::string("'") + ZPRANK + "' --json '" + (home / file).string() + "' > '" + listing + "'";
        ASSERT_EQ(std::system(zprank.c_str()), 0);
        const std::string json = zephron::testing::readTextFile(listing);
        const auto first = json.substr(0, json.find('\n'));
        EXPECT_NE(first.find("\"Taro\""), std::string::npos) << first;
    }
    EXPECT_GT(fs::file_size(out / "players-ranking-window.png"), 1000u);
    fs::remove_all(home);
}

}  // namespace
