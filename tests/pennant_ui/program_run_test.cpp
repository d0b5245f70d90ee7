// The real program in a virtual X server, played with real key presses and clicks: a new pennant
// of two players from the menu, its level drawn on the reel, its one match played turn by turn
// beside the live ranking, the champion announced, the standings, the results and the per-player
// figures opened. Pictures of every pennant window are kept in the build folder's screenshots
// folder for review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pennant/model/pennant_session.h"
#include "pennant_fixture.h"
#include "players/model/player_file.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

using zephron::testing::onPath;

// Arguments: home, program, window grabber, picture folder. Without a window manager the windows
// keep the places Qt gives them, so menus and buttons are clicked by their position.
constexpr const char* kScript = R"(set -u
export ZEPHRON_HOME="$1"
export QT_QPA_PLATFORM=xcb
home="$1"; grab="$3"; shots="$4"
"$2" --exit-report >"$home/stdout.txt" 2>"$home/stderr.txt" &
pid=$!
fail() { echo "$1" >"$home/failed.txt"; kill -TERM $pid; wait $pid; exit 90; }
find() { await_window "${2:-60}" --name "$1"; }
# Answers the window named $1 with key $2 (Return by default).
answer() {
  local id; id=$(find "$1" "${3:-60}"); [ -n "$id" ] || fail "no window $1"
  xdotool windowfocus --sync "$id"; xdotool key "${2:-Return}"; sleep 1
}
shot() { "$grab" "$1" "$shots/$2.png" 2>/dev/null || fail "no picture $2"; }
gone() {
  for i in $(seq 300); do
    window_shown --name "$1" || return 0
    sleep 0.2
  done
  fail "window $1 stayed"
}
size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
# Clicks button $2 of $3 equal buttons along the bottom of window $1.
bottom() { read -r wd ht < <(size "$1"); xdotool mousemove --window "$1" $(( wd * (2 * $2 + 1) / (2 * $3) )) $(( ht - 22 )) click 1; }
balls() {
  xdotool windowfocus --sync "$w"; sleep 0.3
  for i in $(seq "$1"); do
    xdotool key space; sleep 0.4; xdotool key Return; sleep 1.2; xdotool key space; sleep 3
  done
}
ranked() { answer 'ランクイン'; answer '^ランキング - ' Escape; answer '^歴代ランキング - ' Escape; }

w=$(find 'ザルバト'); [ -n "$w" ] || fail "no main window"
xdotool windowfocus --sync "$w"; sleep 0.5
xdotool mousemove --window "$w" 80 7 click 1; sleep 0.7
xdotool mousemove 120 70 click 1; sleep 0.7
xdotool mousemove 313 71 click 1
l=$(find 'ペナントモード設定'); [ -n "$l" ] || fail "no settings window"
sleep 0.5
xdotool mousemove --window "$l" 50 46 click 1; sleep 0.3
xdotool mousemove --window "$l" 50 60 click 1; sleep 0.3
shot "$l" pennant-settings
read -r wd ht < <(size "$l"); xdotool mousemove --window "$l" $(( wd - 224 )) $(( ht - 22 )) click 1
answer 'ペナントデータの保存'
m=$(find 'ペナントモード メインウィンドウ'); [ -n "$m" ] || fail "no pennant main window"
sleep 0.5; shot "$m" pennant-main-start
bottom "$m" 0 7
s=$(find '打順・レベルの設定'); [ -n "$s" ] || fail "no lottery window"
# The reel spins once the opening has run; "短縮" shows the level at once and the window closes.
r=$(find 'レベルを決めます'); [ -n "$r" ] || fail "no reel window"
sleep 4.5; shot "$r" pennant-reel-spin
xdotool mousemove --window "$r" 180 156 click 1
sleep 1.5; shot "$r" pennant-reel-decided
gone 'レベルを決めます'
sleep 0.5; shot "$s" pennant-lottery
xdotool windowfocus --sync "$s"; xdotool key Return
answer '^ペナントモード$'
balls 10; ranked
answer '^ペナントモード$'
sub=$(find 'ペナントモードサブウィンドウ'); [ -n "$sub" ] || fail "no match window"
balls 6; sleep 0.5
shot "$sub" pennant-match-live; shot "$w" pennant-game
balls 4; ranked
answer '^ペナントモード$'
answer '^第1試合終了$'
sleep 0.5; shot "$sub" pennant-match-over
read -r wd ht < <(size "$sub"); xdotool mousemove --window "$sub" $(( wd * 3 / 4 )) $(( ht - 20 )) click 1
answer 'ペナント終了'
sleep 0.5; shot "$m" pennant-standings
bottom "$m" 1 6
e=$(find '^試合結果の表示$'); [ -n "$e" ] || fail "no results list"
xdotool windowfocus --sync "$e"; xdotool key space
shot "$e" pennant-results
xdotool key Return
k=$(find '^試合結果$'); [ -n "$k" ] || fail "no match result"
sleep 0.5; shot "$k" pennant-match-result
xdotool windowfocus --sync "$k"; xdotool key Return; sleep 1
answer '^試合結果の表示$' Escape
bottom "$m" 2 6
p=$(find '個人データの表示'); [ -n "$p" ] || fail "no per-player figures"
sleep 0.5; shot "$p" pennant-player-figures
answer '個人データの表示' Escape
bottom "$m" 5 6
sleep 1
kill -TERM $pid
wait $pid
)";

TEST(PennantProgramRun, TwoPlayersPlayAPennantFromTheMenuToItsChampion) {
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs them)";
    const fs::path home = fs::temp_directory_path() / ("zephron-pennant-run-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const std::string playerFile = (home / "PLAYER.DAT").string();
    ASSERT_TRUE(zephron::players::CreatePlayerFile(playerFile));
    ASSERT_TRUE(zephron::players::WritePlayerSlot(playerFile, 1, {' ', 1, "太郎", "", 0}));
    ASSERT_TRUE(zephron::players::WritePlayerSlot(playerFile, 2, {' ', 2, "花子", "", 0}));
    const fs::path script = home / "run.sh";
    std::ofstream(script) << zephron::testing::kWindowSearch << kScript;
    const fs::path shots = SCREENSHOT_FOLDER;
    fs::create_directories(shots);

    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' bash '" + script.string() + "' '" +
                                home.string() + "' '" + ZEPHRON_PROGRAM + "' '" + WINDOW_GRAB + "' '" +
                                shots.string() + "'";
    const int status = std::system(command.c_str());
    const std::string report = zephron::testing::readTextFile(home / "stdout.txt");
    ASSERT_EQ(status, 0) << zephron::testing::readTextFile(home / "failed.txt") << report
                         << zephron::testing::readTextFile(home / "stderr.txt");

    // The file holds one complete match of the two players and names a champion.
    zephron::core::RecordingPrompter prompter;
    zephron::core::SeededRandom random{1};
    zephron::pennant::PennantSession session((home / "ZEPHRON.SAV").string(), playerFile, prompter, random);
    ASSERT_TRUE(session.refresh());
    const auto& overview = session.overview();
    EXPECT_EQ(overview.participants, 2);
    EXPECT_EQ(overview.completeMatches, 1);
    EXPECT_TRUE(overview.over);
    ASSERT_TRUE(overview.champion);
    EXPECT_EQ(*overview.champion, overview.standings.rows.front().name + "さんの優勝です");
    EXPECT_EQ(overview.standings.rows.front().wins + overview.standings.rows.back().wins, 1);
    EXPECT_EQ(overview.standings.rows.front().games, 1);
    // Left again: the game is back in individual play.
    EXPECT_NE(report.find("＜個人戦モード＞"), std::string::npos) << report;
    for (const char* picture :
         {"pennant-settings", "pennant-main-start", "pennant-reel-spin", "pennant-reel-decided",
          "pennant-lottery", "pennant-match-live", "pennant-match-over", "pennant-standings",
          "pennant-results", "pennant-match-result", "pennant-player-figures"})
        EXPECT_GT(fs::file_size(shots / (std::string(picture) + ".png")), 1000u) << picture;
    fs::remove_all(home);
}

}  // namespace
