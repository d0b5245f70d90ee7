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

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

using zephron::testing::onPath;

// The keys a player types: K turns the comment on, then space readies the batter, throws,
// and swings a moment after the release.
constexpr const char* kScript = R"(#!/bin/bash
set -u
export ZEPHRON_HOME="$1"
export QT_QPA_PLATFORM=xcb  # `make test` sets offscreen for the other tests
"$2" --screenshot "$3" --exit-report >"$1/stdout.txt" 2>"$1/stderr.txt" &
pid=$!
w=$(timeout 30 xdotool search --sync --onlyvisible --name 'ザルバト' | head -n1)
if [ -z "$w" ]; then kill -TERM $pid; wait $pid; exit 90; fi
xdotool windowfocus --sync "$w"
sleep 0.5
xdotool key k
sleep 0.2
xdotool key space
sleep 0.4
xdotool key Return
sleep 1.5
xdotool key space
sleep 3
kill -TERM $pid
wait $pid
)";

TEST(RealWindow, PlaysABallWithRealKeyPresses) {
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs them)";
    const fs::path home = fs::temp_directory_path() / ("zephron-real-window-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path script = home / "play.sh";
    std::ofstream(script) << kScript;
    const fs::path shot = fs::path(ZEPHRON_TEST_OUTPUT) / "zephron-window.png";
    fs::remove(shot);

    const std::string command = "xvfb-run -a -s '-screen 0 1024x768x24' bash '" + script.string() + "' '" +
                                home.string() + "' '" + ZEPHRON_PROGRAM + "' '" + shot.string() + "'";
    const int status = std::system(command.c_str());
    const std::string out = zephron::testing::readTextFile(home / "stdout.txt");
    ASSERT_EQ(status, 0) << out << zephron::testing::readTextFile(home / "stderr.txt");

    EXPECT_NE(out.find("title: ザルバト Ver"), std::string::npos) << out;
    EXPECT_NE(out.find("panel4: 残り: 9球"), std::string::npos) << "one ball was played\n" << out;
    EXPECT_EQ(out.find("panel2: \n"), std::string::npos) << "the ball has a result\n" << out;
    EXPECT_TRUE(fs::exists(home / "ZEPHRON.INI")) << "the settings file is written at start-up";
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);
    fs::remove_all(home);
}

TEST(Install, PutsTheProgramItsDataAMenuEntryAndAnIcon) {
    const fs::path prefix = fs::temp_directory_path() / ("zephron-install-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    const std::string command = "cmake --install '" + std::string(ZEPHRON_TEST_OUTPUT) + "' --prefix '" +
                                prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(prefix / "bin/zephron"));
    EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps/zephron.svg"));
    const std::string desktop = zephron::testing::readTextFile(prefix / "share/applications/zephron.desktop");
    EXPECT_NE(desktop.find("Exec=zephron"), std::string::npos);
    EXPECT_NE(desktop.find("Icon=zephron"), std::string::npos);
    if (fs::exists(fs::path(ZEPHRON_SOURCE_ASSETS) / "pictures")) {
        EXPECT_TRUE(fs::exists(prefix / "share/zephron/pictures"));
    }
    fs::remove_all(prefix);
}

}  // namespace
