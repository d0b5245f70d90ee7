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

// Arguments: home, program, window grabber, picture folder. The program's test report says when
// its windows are up and where their controls and menu entries are; the script waits for those
// lines and clicks the controls by their object names.
constexpr const char* kScript = R"SH(set -u
export ZEPHRON_HOME="$1"
export QT_QPA_PLATFORM=xcb
home="$1"; grab="$3"; shots="$4"; report="$1/report.txt"
"$2" --exit-report --test-report "$report" >"$home/stdout.txt" 2>"$home/stderr.txt" &
pid=$!
fail() { echo "$1" >"$home/failed.txt"; kill -TERM $pid; wait $pid; exit 90; }
find() { await_window "${2:-60}" --name "$1"; }
# Answers the window titled $1 with key $2 (Return by default) and waits for it to go.
answer() {
  local id deadline=$((SECONDS + 60))
  id=$(find "$1"); [ -n "$id" ] || fail "no window $1"
  xdotool windowfocus --sync "$id"; xdotool key "${2:-Return}"
  while xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -qx "$id"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "window $1 stayed"
    sleep 0.1
  done
}
shot() { "$grab" "$1" "$shots/$2.png" 2>/dev/null || fail "no picture $2"; }
# Plays N balls of a game in the main window; the last one of the game (LAST=1) ends it, so its
# count is not waited for.
balls() {
  xdotool windowfocus --sync "$w"
  for i in $(seq "$1"); do
    if [ "$i" = "$1" ] && [ "${2:-0}" = 1 ]; then throw_ball || fail "ball $i not thrown"
    else play_ball || fail "ball $i not counted"; fi
  done
}
ranked() { answer 'ランクイン'; answer '^ランキング - ' Escape; answer '^歴代ランキング - ' Escape; }

w=$(find 'ザルバト'); [ -n "$w" ] || fail "no main window"
click mnuGame frmmain || fail "no game menu"
click mnuPennant mnuGame || fail "no pennant entry"
click mnuPennant_New mnuPennant || fail "no new pennant entry"
await_shown 60 frmLegue || fail "no settings window"
click lstPlayer:0 frmLegue || fail "no first player"
click lstPlayer:1 frmLegue || fail "no second player"
shot "$(find 'ペナントモード設定')" pennant-settings
click cmdOK frmLegue || fail "no OK"
answer 'ペナントデータの保存'
await_shown 60 frmLMain || fail "no pennant main window"
m=$(find 'ペナントモード メインウィンドウ'); shot "$m" pennant-main-start
click cmdNext frmLMain || fail "no start button"
s=$(find '打順・レベルの設定'); [ -n "$s" ] || fail "no lottery window"
# The reel spins once the opening has run: "短縮" wakes then and shows the level at once.
r=$(find 'レベルを決めます'); [ -n "$r" ] || fail "no reel window"
await_ready cmdShort frmP_Settei_Action >/dev/null || fail "the reel does not spin"
shot "$r" pennant-reel-spin
mark=$(report_lines)
click cmdShort frmP_Settei_Action || fail "no short button"
await_report 30 '^widget	frmP_Settei_Action	[^	]*	cmdShort	.*	0$' "$mark" >/dev/null || fail "the reel did not stop"
shot "$r" pennant-reel-decided
await_hidden 60 frmP_Settei_Action "$mark" || fail "the reel window stayed"
shot "$s" pennant-lottery
click cmdPlayBall frmP_Settei || fail "no play ball button"
answer '^ペナントモード$'
balls 10 1; ranked
answer '^ペナントモード$'
sub=$(find 'ペナントモードサブウィンドウ'); [ -n "$sub" ] || fail "no match window"
balls 6
shot "$sub" pennant-match-live; shot "$w" pennant-game
balls 4 1; ranked
answer '^ペナントモード$'
answer '^第1試合終了$'
shot "$sub" pennant-match-over
click cmdMain frmLSub || fail "no way back to the main window"
answer 'ペナント終了'
shot "$m" pennant-standings
click cmdResults frmLMain || fail "no results button"
e=$(find '^試合結果の表示$'); [ -n "$e" ] || fail "no results list"
# A line is chosen with the keyboard, as "第1試合を見る" wakes only for a chosen line.
xdotool windowfocus --sync "$e"; xdotool key space
shot "$e" pennant-results
click cmdStart frmEndGame || fail "no line chosen"
k=$(find '^試合結果$'); [ -n "$k" ] || fail "no match result"
shot "$k" pennant-match-result
answer '^試合結果$'
answer '^試合結果の表示$' Escape
click cmdKojin frmLMain || fail "no per-player button"
p=$(find '個人データの表示'); [ -n "$p" ] || fail "no per-player figures"
shot "$p" pennant-player-figures
answer '個人データの表示' Escape
mark=$(report_lines)
click cmdEnd frmLMain || fail "no end button"
await_hidden 60 frmLMain "$mark" || fail "the pennant main window stayed"
kill -TERM $pid
wait $pid
)SH";

TEST(PennantProgramRun, TwoPlayersPlayAPennantFromTheMenuToItsChampion) {
    // The test is skipped, not failed, on machines without the virtual X server wrapper or the key
    // and click tool.
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs them)";
    // The process id keeps parallel runs out of each other's folders. Removing the folder first
    // clears what a failed earlier run left behind, because a failing ASSERT returns before the
    // clean-up at the end.
    const fs::path home = fs::temp_directory_path() / ("zephron-pennant-run-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const std::string playerFile = (home / "PLAYER.DAT").string();
    ASSERT_TRUE(zephron::players::CreatePlayerFile(playerFile));
    // These are the only two players, so the settings window's first two list entries, which the
    // script clicks, are these two.
    ASSERT_TRUE(zephron::players::WritePlayerSlot(playerFile, 1, {' ', 1, "太郎", "", 0}));
    ASSERT_TRUE(zephron::players::WritePlayerSlot(playerFile, 2, {' ', 2, "花子", "", 0}));
    const fs::path script = home / "run.sh";
    // kWindowSearch is written ahead of the script, so its shell functions are defined before the
    // script's first line runs.
    std::ofstream(script) << zephron::testing::kWindowSearch << kScript;
    const fs::path shots = SCREENSHOT_FOLDER;
    fs::create_directories(shots);

    // xvfb-run -a picks a free display number. The four quoted arguments reach the script as $1 to
    // $4 in the order its header comment gives.
    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' bash '" + script.string() + "' '" +
                                home.string() + "' '" + ZEPHRON_PROGRAM + "' '" + WINDOW_GRAB + "' '" +
                                shots.string() + "'";
    // The script exits with 90 when any step fails, after writing the step's reason to failed.txt.
    // std::system then returns non-zero, and the assertion prints that reason with the program's
    // own output.
    const int status = std::system(command.c_str());
    // stdout.txt holds the program's standard output, redirected by the script. It is read before
    // the assertion so it can appear in a failure message, and it is searched below.
    const std::string report = zephron::testing::readTextFile(home / "stdout.txt");
    ASSERT_EQ(status, 0) << zephron::testing::readTextFile(home / "failed.txt") << report
                         << zephron::testing::readTextFile(home / "stderr.txt");

    // The file holds one complete match of the two players and names a champion.
    zephron::core::RecordingPrompter prompter;
    zephron::core::SeededRandom random{1};
    zephron::pennant::PennantSession session((home / "ZEPHRON.SAV").string(), playerFile, prompter, random);
    // refresh reads the pennant file that the program saved during the run.
    ASSERT_TRUE(session.refresh());
    const auto& overview = session.overview();
    EXPECT_EQ(overview.participants, 2);
    EXPECT_EQ(overview.completeMatches, 1);
    EXPECT_TRUE(overview.over);
    ASSERT_TRUE(overview.champion);
    // The champion line is the name of the first standings row followed by さんの優勝です.
    EXPECT_EQ(*overview.champion, overview.standings.rows.front().name + "さんの優勝です");
    // There is one match with one winner, so the two rows' wins add up to exactly 1.
    EXPECT_EQ(overview.standings.rows.front().wins + overview.standings.rows.back().wins, 1);
    EXPECT_EQ(overview.standings.rows.front().games, 1);
    // Left again: the game is back in individual play.
    EXPECT_NE(report.find("＜個人戦モード＞"), std::string::npos) << report;
    // Each picture must be larger than 1000 bytes, so a missing or near-empty grab fails. For a
    // missing file, fs::file_size throws filesystem_error, which gtest reports as a failure.
    for (const char* picture :
         {"pennant-settings", "pennant-main-start", "pennant-reel-spin", "pennant-reel-decided",
          "pennant-lottery", "pennant-match-live", "pennant-match-over", "pennant-standings",
          "pennant-results", "pennant-match-result", "pennant-player-figures"})
        EXPECT_GT(fs::file_size(shots / (std::string(picture) + ".png")), 1000u) << picture;
    // This line is reached only when every ASSERT held; after a failure the folder stays for
    // inspection.
    fs::remove_all(home);
}

}  // namespace
