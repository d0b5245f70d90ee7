// The real program in a virtual X server: it opens, real key presses play one ball, and a
// picture of the window is left in the build folder (zephron-window.png) for review.
// And the installed program: what `make install` puts where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "kit/realtime_thread.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

using zephron::testing::onPath;

// The keys a player types: K turns the comment on, then Return readies the batter and throws a
// ball that passes. The program's test report says when the window is up and when the ball has
// been counted.
constexpr const char* kScript = R"SH(set -u
export ZEPHRON_HOME="$1"
export XDG_CONFIG_HOME="$1"
export QT_QPA_PLATFORM=xcb  # `make test` sets offscreen for the other tests
home="$1"; report="$1/report.txt"
"$2" --screenshot "$3" --exit-report --test-report "$report" >"$1/stdout.txt" 2>"$1/stderr.txt" &
pid=$!
fail() { echo "$1" >"$home/failed.txt"; kill -TERM $pid; wait $pid; exit 90; }
w=$(await_window 30 --name 'ザルバト') || fail "no main window"
await_shown 30 frmmain || fail "the main window is not on the screen"
xdotool windowfocus --sync "$w"
xdotool key k
play_ball || fail "the ball was not counted"
# Held from idle: the X server repeats the key; the batter only gets ready. How long the key is
# held is the player's input, not a wait for the program.
mark=$(report_lines)
xdotool keydown space
sleep 1.5
xdotool keyup space
await_panel 30 1 'いくぜっ！' "$mark" || fail "the held key did not ready the batter"
kill -TERM $pid
wait $pid
)SH";

// The home folder is named by process id and wiped before use, so leftovers from an earlier run
// with the same id cannot leak in.
TEST(RealWindow, PlaysABallWithRealKeyPresses) {
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs them)";
    const fs::path home = fs::temp_directory_path() / ("zephron-real-window-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path script = home / "play.sh";
    // kScript calls await_window, await_shown, play_ball, report_lines and await_panel without
    // defining them. They come from the kWindowSearch text written ahead of it in the same file.
    std::ofstream(script) << zephron::testing::kWindowSearch << kScript;
    // The screenshot is removed first, so the exists and size checks below cannot pass on a
    // picture from an earlier run.
    const fs::path shot = fs::path(ZEPHRON_TEST_OUTPUT) / "zephron-window.png";
    fs::remove(shot);

    // xvfb-run -a picks a free display, and the screen is 1024x768 at 24 bits. The script gets
    // home, program and screenshot path as $1, $2 and $3, each in single quotes.
    const std::string command = "xvfb-run -a -s '-screen 0 1024x768x24' bash '" + script.string() + "' '" +
                                home.string() + "' '" + ZEPHRON_PROGRAM + "' '" + shot.string() + "'";
    // The status is non-zero when the script's fail exits 90 or xvfb-run itself fails. In the
    // first case failed.txt holds the reason, printed with stdout and stderr.
    const int status = std::system(command.c_str());
    const std::string out = zephron::testing::readTextFile(home / "stdout.txt");
    ASSERT_EQ(status, 0) << zephron::testing::readTextFile(home / "failed.txt") << out
                         << zephron::testing::readTextFile(home / "stderr.txt");

    // All three checks read the program's stdout: the window title, panel4 showing 9 balls left
    // after the one ball played, and panel1 showing the ready text the held space must give.
    EXPECT_NE(out.find("title: ザルバト Ver"), std::string::npos) << out;
    EXPECT_NE(out.find("panel4: 残り: 9球"), std::string::npos) << "one ball was played\n" << out;
    EXPECT_NE(out.find("panel1: いくぜっ！"), std::string::npos) << "the held space only readied\n" << out;
    // The settings file lands in home because the script sets ZEPHRON_HOME to it.
    EXPECT_TRUE(fs::exists(home / "ZEPHRON.INI")) << "the settings file is written at start-up";
    ASSERT_TRUE(fs::exists(shot));
    // The size must exceed 1000 bytes, so an empty or stub file fails.
    EXPECT_GT(fs::file_size(shot), 1000u);
    fs::remove_all(home);
}

// The program runs --diagnose offscreen, with stdout in a file named by process id and stderr
// discarded.
TEST(Diagnose, PrintsHowTheTickIsScheduledAndEnds) {
    const fs::path out =
        fs::temp_directory_path() / ("zephron-diagnose-" + std::to_string(::getpid()) + ".txt");
    const std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(ZEPHRON_PROGRAM) +
                                "' --diagnose >'" + out.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string printed = zephron::testing::readTextFile(out);
    fs::remove(out);

    // One of the lines the tick's modes give, whichever this machine grants.
    using zephron::kit::TickScheduling;
    // The whole output must equal one line from TickSchedulingText plus a newline. The line may
    // come from any of the four modes and any priority from 0 to 99, which gives 400 candidates.
    // Any extra output makes every comparison fail.
    bool known = false;
    for (TickScheduling mode : {TickScheduling::Normal, TickScheduling::Broker, TickScheduling::Direct,
                                TickScheduling::TimeCritical}) {
        for (int priority = 0; priority <= 99; ++priority)
            known = known || printed == zephron::kit::TickSchedulingText({mode, priority}) + "\n";
    }
    EXPECT_TRUE(known) << printed;
}

#ifdef ZEPHRON_FAKE_BROKER
// A private bus with the stand-in broker on it; the game is pointed at it as its system bus.
constexpr const char* kBrokerScript = R"(#!/bin/bash
set -u
dir="$1"; program="$2"; broker="$3"; answer="$4"
cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>zephron-test</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$dir/bus.conf" --nofork --nopidfile &
bus=$!
for i in $(seq 200); do [ -S "$dir/bus" ] && break; sleep 0.05; done
address="unix:path=$dir/bus"
"$broker" "$address" "$answer" >"$dir/broker.txt" &
broker_pid=$!
for i in $(seq 200); do grep -q ready "$dir/broker.txt" 2>/dev/null && break; sleep 0.05; done
DBUS_SYSTEM_BUS_ADDRESS="$address" QT_QPA_PLATFORM=offscreen "$program" --diagnose >"$dir/diagnose.txt" 2>"$dir/stderr.txt"
status=$?
kill "$broker_pid"
wait "$broker_pid"
kill "$bus"
wait "$bus"
exit $status
)";

// The test is skipped unless dbus-daemon is on the path and chrt can run a command at SCHED_FIFO
// priority 1. It then runs twice, once with the broker granting and once with it refusing.
TEST(Diagnose, TickAsksTheDesktopsBrokerOverDBus) {
    if (!onPath("dbus-daemon") || std::system("chrt -f 1 true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs dbus-daemon and the right to set SCHED_FIFO (the stand-in broker sets it)";
    for (const std::string answer : {"grant", "refuse"}) {
        SCOPED_TRACE(answer);
        // Both runs use the same folder name, so it is wiped and recreated at the start of each.
        const fs::path dir = fs::temp_directory_path() / ("zephron-broker-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "run.sh") << kBrokerScript;
        const std::string command = "bash '" + (dir / "run.sh").string() + "' '" + dir.string() + "' '" +
                                    ZEPHRON_PROGRAM + "' '" + ZEPHRON_FAKE_BROKER + "' " + answer;
        // The script saves the program's status before stopping the broker and the bus, so this
        // checks that --diagnose ended with 0.
        ASSERT_EQ(std::system(command.c_str()), 0) << zephron::testing::readTextFile(dir / "stderr.txt");
        const std::string printed = zephron::testing::readTextFile(dir / "diagnose.txt");
        const std::string broker = zephron::testing::readTextFile(dir / "broker.txt");
        // The one line the program prints when the broker grants the pacing priority.
        const std::string viaBroker =
            zephron::kit::TickSchedulingText(
                {zephron::kit::TickScheduling::Broker, zephron::kit::kPacingRealtimePriority}) +
            "\n";
        // On grant, the output must be exactly the broker line and the broker's log must record
        // the granted thread. On refusal, the output must be some other line while the log records
        // the refused thread.
        if (answer == "grant") {
            // Granted only because the game bounded its real-time CPU time first.
            EXPECT_EQ(printed, viaBroker) << broker;
            EXPECT_NE(broker.find("granted thread"), std::string::npos) << broker;
        } else {
            EXPECT_NE(printed, viaBroker);  // direct SCHED_FIFO or normal: the game goes on
            EXPECT_NE(broker.find("refused thread"), std::string::npos) << broker;
        }
        fs::remove_all(dir);
    }
}
#endif

// A replay opened from the desktop (zephron FILE.rpy) while no game runs plays in the game.
TEST(RealWindow, AReplayOpenedFromTheDesktopShowsInReplayMode) {
    // ZPSIM plays one level 2 game with seed 5 into home/games. The loop keeps the last file it
    // finds, and the assert only proves at least one file exists.
    const fs::path home = fs::temp_directory_path() / ("zephron-open-replay-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const std::string play = std::string("'") + ZPSIM + "' --level 2 --games 1 --seed 5 --out '" +
                             (home / "games").string() + "' >/dev/null";
    ASSERT_EQ(std::system(play.c_str()), 0);
    fs::path replay;
    for (const auto& e : fs::directory_iterator(home / "games"))
        replay = e.path();
    ASSERT_FALSE(replay.empty());

    const std::string run = "ZEPHRON_HOME='" + home.string() + "' XDG_CONFIG_HOME='" + home.string() +
                            "' QT_QPA_PLATFORM=offscreen timeout -s TERM 4 '" + ZEPHRON_PROGRAM +
                            "' --exit-report '" + replay.string() + "' >'" + (home / "out.txt").string() +
                            "' 2>/dev/null";
    // timeout stops the program with TERM after 4 seconds, so its status is ignored. Only the
    // replay mode marker in stdout is checked.
    [[maybe_unused]] const int ended = std::system(run.c_str());  // ended by the timeout's TERM
    const std::string out = zephron::testing::readTextFile(home / "out.txt");
    EXPECT_NE(out.find("＜リプレイモード＞"), std::string::npos) << out;
    fs::remove_all(home);
}

// Starts the program in HOME on the offscreen platform, waits for its main window and closes it
// as the desktop does at log-out.
constexpr const char* kStartAndCloseScript = R"(set -u
export ZEPHRON_HOME="$1" XDG_CONFIG_HOME="$1" QT_QPA_PLATFORM=offscreen
report="$1/report.txt"
"$2" --exit-report --test-report "$report" >"$1/out.txt" 2>"$1/stderr.txt" &
pid=$!
await_shown 60 frmmain; shown=$?
kill -TERM $pid
wait $pid
[ $shown -eq 0 ] || exit 90
)";

// The player chosen before the last close comes back with the face picture of its record.
TEST(RealWindow, TheCurrentPlayersFaceShowsAgainAfterARestart) {
    // PLAYER.DAT is built from 128-byte slots, one after another. Each slot holds a space, then
    // little-endian 16-bit values: the code, the name length followed by the name, the picture
    // length followed by the picture, then a zero. The rest is filled with zero bytes. For
    // example, slot(1, "Guest", "") is 14 bytes (' ', 01 00, 05 00, Guest, 00 00, 00 00) plus 114
    // zeros.
    const fs::path home = fs::temp_directory_path() / ("zephron-face-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    // PLAYER.DAT by hand: slot 1 the visitor's place, slot 2 "Taro" with a face picture.
    const std::string face = std::string(ZEPHRON_SOURCE_ASSETS) + "/bmp/face01.bmp";
    std::string players;
    const auto slot = [&](int code, const std::string& name, const std::string& picture) {
        std::string s(1, ' ');
        const auto put16 = [&s](std::size_t v) {
            s += static_cast<char>(v & 0xff);
            s += static_cast<char>(v >> 8);
        };
        put16(static_cast<std::size_t>(code));
        put16(name.size());
        s += name;
        put16(picture.size());
        s += picture;
        put16(0);
        s.resize(128, '\0');
        players += s;
    };
    slot(1, "Guest", "");
    slot(2, "Taro", face);
    std::ofstream(home / "PLAYER.DAT", std::ios::binary) << players;
    // The settings store PlayerCode 2, so the program starts with Taro, the slot that has a face
    // picture.
    zephron::core::Settings settings(home.string(), "test");
    ASSERT_TRUE(settings.write(zephron::core::setting::PlayerCode, "2"));

    const fs::path script = home / "run.sh";
    std::ofstream(script) << zephron::testing::kWindowSearch << kStartAndCloseScript;
    const std::string run =
        "bash '" + script.string() + "' '" + home.string() + "' '" + ZEPHRON_PROGRAM + "'";
    // The script exits 90 when the main window was never shown; otherwise its status is 0.
    const int status = std::system(run.c_str());
    const std::string out = zephron::testing::readTextFile(home / "out.txt");
    ASSERT_EQ(status, 0) << out << zephron::testing::readTextFile(home / "stderr.txt");
    // The program's report must say the face picture is shown.
    EXPECT_NE(out.find("face: shown"), std::string::npos) << out;
    fs::remove_all(home);
}

// The build tree is installed into a prefix named by process id. The test checks the binary, the
// icon, and a desktop entry that passes files to the program with %f and lists the four MIME
// types. The MIME package must list its glob patterns, and the metainfo file must exist.
TEST(Install, PutsTheProgramItsDataAMenuEntryAndAnIcon) {
    const fs::path prefix = fs::temp_directory_path() / ("zephron-install-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    const std::string command = "cmake --install '" + std::string(ZEPHRON_TEST_OUTPUT) + "' --prefix '" +
                                prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(prefix / "bin/zephron"));
    EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps/zephron.svg"));
    const std::string desktop = zephron::testing::readTextFile(prefix / "share/applications/zephron.desktop");
    EXPECT_NE(desktop.find("Exec=zephron %f"), std::string::npos) << "files open with the game";
    EXPECT_NE(desktop.find("Icon=zephron"), std::string::npos);
    for (const char* type : {"application/x-zephron-replay", "application/x-zephron-ranking",
                             "application/x-zephron-pitcher", "application/x-zephron-pennant"}) {
        EXPECT_NE(desktop.find(type), std::string::npos) << type;
    }
    const fs::path mime = prefix / "share/mime/packages/zephron-mime.xml";
    const std::string types = zephron::testing::readTextFile(mime);
    // Each glob must appear as a pattern attribute in the MIME package text.
    for (const char* glob : {"*.rpy", "*.rnk", "*.rk2", "*.pit", "*.sav"})
        EXPECT_NE(types.find(std::string("pattern=\"") + glob + "\""), std::string::npos) << glob;
    const fs::path metainfo = prefix / "share/metainfo/zephron.metainfo.xml";
    EXPECT_TRUE(fs::exists(metainfo));
    // The generated per-type file is expected only when update-mime-database is available, and
    // each of the three validators below likewise runs only when found on the path.
    if (onPath("update-mime-database")) {
        EXPECT_TRUE(fs::exists(prefix / "share/mime/application/x-zephron-replay.xml"))
            << "make install refreshes the prefix's MIME database";
    }
    if (onPath("desktop-file-validate")) {
        const fs::path entry = prefix / "share/applications/zephron.desktop";
        EXPECT_EQ(std::system(("desktop-file-validate '" + entry.string() + "'").c_str()), 0);
    }
    if (onPath("appstreamcli")) {
        // Validated as software centres do, with no warning let through.
        const std::string validate = "appstreamcli validate --no-net '" + metainfo.string() + "' >/dev/null";
        EXPECT_EQ(std::system(validate.c_str()), 0);
    }
    if (onPath("xmllint")) {
        EXPECT_EQ(std::system(("xmllint --noout '" + mime.string() + "'").c_str()), 0);
    }
    // Pictures are expected in the prefix only when the source assets have a pictures folder.
    if (fs::exists(fs::path(ZEPHRON_SOURCE_ASSETS) / "pictures")) {
        EXPECT_TRUE(fs::exists(prefix / "share/zephron/pictures"));
    }
    fs::remove_all(prefix);
}

}  // namespace
