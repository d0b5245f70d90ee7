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

// Arguments: home, program, picture grabber, output folder. Without a window manager the
// windows keep the places Qt gives them, so the buttons are clicked by their position: the
// replay column's from the window's right edge, as the table beside it may grow.
constexpr const char* kScript = R"SH(set -u
export ZEPHRON_HOME="$1"
export QT_QPA_PLATFORM=xcb
home="$1"; grab="$3"; out="$4"
"$2" --exit-report >"$home/stdout.txt" 2>"$home/stderr.txt" &
pid=$!
fail() { echo "$1" >"$home/failed.txt"; kill -TERM $pid; wait $pid; exit 90; }
find() { await_window 60 --name "$1"; }
w=$(find 'ザルバト'); [ -n "$w" ] || fail "no main window"
xdotool windowfocus --sync "$w"; sleep 0.5
# Ready, pitch and swing until the game is over; a key the game is not ready for is ignored,
# so a slow machine only takes more rounds. "ランクイン！" comes one to two seconds after the
# last swing, depending on how the ball ended: it is looked for through the whole pause, as a
# key pressed while it shows would go into its name box.
for i in $(seq 1 40); do
  xdotool key space; sleep 0.4; xdotool key Return; sleep 1.2; xdotool key space
  for j in $(seq 1 25); do window_shown --name 'ランクイン' && break 2; sleep 0.1; done
done
r=$(find 'ランクイン'); [ -n "$r" ] || fail "no rank-in dialog"
# Keys in its first half second are taken for a late swing and do not edit the name.
sleep 0.7; xdotool type --delay 80 Taro; xdotool key Return
k=$(find '^ランキング - '); [ -n "$k" ] || fail "no ranking window after the game"
sleep 0.5; "$grab" "$out/players-ranking-window.png"
xdotool key Escape
k=$(find '^歴代ランキング - '); [ -n "$k" ] || fail "no all-time ranking window"
xdotool key Escape; sleep 0.5
xdotool windowfocus --sync "$w"; xdotool key r
k=$(find '^ランキング - '); [ -n "$k" ] || fail "no ranking window from the menu"
sleep 0.5
xdotool mousemove --window "$k" 48 90 click 1; sleep 1
eval "$(xdotool getwindowgeometry --shell "$k")"; column=$((WIDTH - 100))
xdotool mousemove --window "$k" $column 346 click 1; sleep 30
# "ﾌｧｲﾙに保存" wakes when the ten balls have been thrown again.
for i in $(seq 1 60); do
  xdotool mousemove --window "$k" $column 373 click 1; sleep 2
  window_shown --name 'リプレイデータの保存' && break
done
d=$(find 'リプレイデータの保存'); [ -n "$d" ] || fail "no save dialog"
sleep 0.5; xdotool type --delay 30 "$home/game.rpy"; xdotool key Return; sleep 1
"$grab" "$out/players-ranking-replayed.png"
xdotool windowfocus --sync "$k"; xdotool key Escape; sleep 0.5
xdotool windowfocus --sync "$w"; xdotool key l
d=$(find 'リプレイデータの読み込み'); [ -n "$d" ] || fail "no open dialog"
sleep 0.5; xdotool type --delay 30 "$home/game.rpy"; xdotool key Return
f=$(find '配球リスト'); [ -n "$f" ] || fail "no per-ball list"
sleep 0.5; "$grab" "$out/players-replay-list.png"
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
