// The real program in a virtual X server, as a player meets the internet parts: the notices
// panel at the first start with no server configured (its own texts and pictures, nothing sent),
// kept away by its box; shown again after a version change with a loopback FTP server serving
// it; and a finished game sent from "ランクイン！" to that server, the browser opened on the
// intake page. Pictures go to build/screenshots for review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/sjis.h"
#include "internet_files.h"
#include "support/ftp_server.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using namespace zephron;
using zephron::testing::onPath;

// Arguments: home, program, picture grabber, output folder, phase. Without a window manager the
// windows keep the places Qt gives them; the panel's picture is clicked by its position, the
// rest is done with the keyboard.
constexpr const char* kScript = R"SCRIPT(set -u
unset ZEPHRON_NOTICES
export ZEPHRON_HOME="$1" QT_QPA_PLATFORM=xcb BROWSER="$1/browser.sh"
home="$1"; grab="$3"; out="$4"; phase="$5"
# Where xdg-utils is installed the program opens addresses through xdg-open, which would hand
# them to the desktop's own browser: this one hands them to the test's.
mkdir -p "$home/bin"
printf '#!/bin/sh\nexec "$BROWSER" "$@"\n' >"$home/bin/xdg-open"; chmod +x "$home/bin/xdg-open"
export PATH="$home/bin:$PATH"
"$2" >"$home/stdout.txt" 2>"$home/stderr.txt" &
pid=$!
fail() { echo "$1" >"$home/failed.txt"; kill -TERM $pid; wait $pid; exit 90; }
find() { await_window 60 --name "$1"; }
p=$(find '^お知らせ$'); [ -n "$p" ] || fail "no notices panel"
sleep 0.5; "$grab" "$out/internet-notices-$phase.png"
if [ "$phase" = served ]; then
  xdotool mousemove --window "$p" 160 95 click 1; sleep 1.5
fi
sleep 3.5
xdotool windowfocus --sync "$p"
[ "$phase" = defaults ] && xdotool key space
xdotool key Tab space; sleep 0.5
window_shown --name '^お知らせ$' && fail "the panel did not close"
if [ "$phase" = served ]; then
  w=$(find 'ザルバト'); xdotool windowfocus --sync "$w"; sleep 0.3
  # Return readies and throws each ball, left alone, until the rank-in dialog comes; a busy
  # machine plays the ten balls slower, so the loop is bounded by time, not by a count.
  deadline=$((SECONDS + 240))
  while [ "$SECONDS" -lt "$deadline" ]; do
    xdotool key Return; sleep 0.35
    window_shown --name 'ランクイン' && break
  done
  r=$(find 'ランクイン'); [ -n "$r" ] || fail "no rank-in dialog"
  xdotool windowfocus --sync "$r"; xdotool key Tab space
  n=$(find '^インターネットランキングに応募する$'); [ -n "$n" ] || fail "no submission window"
  xdotool windowfocus --sync "$n"; xdotool key Tab; xdotool type --delay 40 'Nice,game'
  sleep 0.3; "$grab" "$out/internet-submission.png"
  xdotool key Tab Tab space
  m=$(find '^ランキングに応募しました$'); [ -n "$m" ] || fail "no message after sending"
  sleep 0.3; "$grab" "$out/internet-submitted.png"
  xdotool key Return; sleep 0.5
  xdotool windowfocus --sync "$r"; xdotool key Tab space
  k=$(find '^ランキング - '); [ -n "$k" ] || fail "no ranking window after the game"
  xdotool key Escape
  k=$(find '^歴代ランキング - '); [ -n "$k" ] || fail "no all-time ranking window"
  xdotool key Escape; sleep 0.5
fi
kill -TERM $pid
wait $pid
)SCRIPT";

std::string setting(const fs::path& home, int key) {
    core::Settings settings(home.string(), "");
    settings.read();
    return settings.text(key);
}

class ProgramRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onPath("xvfb-run") || !onPath("xdotool"))
            GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs them)";
        fs::remove_all(home);
        fs::create_directories(home);
        std::ofstream(home / "browser.sh")
            << "#!/bin/sh\necho \"$1\" >> \"" << (home / "browser.log").string() << "\"\n";
        fs::permissions(home / "browser.sh", fs::perms::owner_all);
        std::ofstream(home / "run.sh") << zephron::testing::kWindowSearch << kScript;
        fs::create_directories(out);
    }
    void TearDown() override { fs::remove_all(home); }

    // Runs one phase; `environment` is put before the command ("VAR=value …").
    void run(const std::string& phase, const std::string& environment = {}) {
        const std::string command = "env " + environment + " xvfb-run -a -s '-screen 0 1280x1024x24' bash '" +
                                    (home / "run.sh").string() + "' '" + home.string() + "' '" +
                                    ZEPHRON_PROGRAM + "' '" + SCREEN_GRAB + "' '" + out.string() + "' " +
                                    phase;
        const int status = std::system(command.c_str());
        ASSERT_EQ(status, 0) << phase << ": " << zephron::testing::readTextFile(home / "failed.txt")
                             << zephron::testing::readTextFile(home / "stderr.txt");
    }

    const fs::path home = fs::temp_directory_path() / ("zephron-internet-run-" + std::to_string(::getpid()));
    const fs::path out = fs::path(ZEPHRON_TEST_OUTPUT) / "screenshots";
};

}  // namespace

TEST_F(ProgramRunTest, NoticesAtStartUpAndAGameSentToTheInternetRanking) {
    // First start, nothing configured: the panel with its own content, and no traffic.
    run("defaults", "-u ZEPHRON_FTP_HOST -u ZEPHRON_WEB_BASE");
    EXPECT_EQ(setting(home, core::setting::SkipNotices), "1");
    EXPECT_TRUE(fs::exists(home / "0.dat"));
    for (const char* fetched : {"1.gif", "url.txt", "kou.txt"})
        EXPECT_FALSE(fs::exists(home / fetched)) << fetched;

    if (!zephron::testing::PyftpdlibInstalled())
        GTEST_SKIP() << "needs python3-pyftpdlib for the served phase";
    // Another version ran last: the panel comes back although it was switched off.
    {
        core::Settings settings(home.string(), "");
        settings.read();
        ASSERT_TRUE(settings.write(core::setting::Version, "0.01"));
    }
    const fs::path root = home / "ftp";
    for (const char* folder : {"kougif/count", "kougif/count01", "zephron/cgi-bin/rpyin"})
        fs::create_directories(root / folder);
    internet::test::WriteBytes(root / "kougif" / "url.txt", "http://127.0.0.1:9/shop\r\n");
    internet::test::WriteBytes(root / "kougif" / "kou.txt",
                               core::sjis::fromUtf8("バット専門店,グラブ,ボール\r\n"));
    zephron::testing::FtpServer server(root);
    ASSERT_GT(server.port(), 0);
    run("served", "ZEPHRON_FTP_HOST=127.0.0.1 ZEPHRON_FTP_PORT=" + std::to_string(server.port()) +
                      " ZEPHRON_FTP_USER=" + zephron::testing::kFtpTestUser + " ZEPHRON_FTP_PASSWORD=" +
                      zephron::testing::kFtpTestPassword + " ZEPHRON_WEB_BASE=http://127.0.0.1:9/");
    EXPECT_EQ(setting(home, core::setting::SkipNotices), "0");
    EXPECT_EQ(internet::test::FileBytes(home / "kou.txt"),
              core::sjis::fromUtf8("バット専門店,グラブ,ボール\r\n"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "kougif" / "count"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "kougif" / "count01"), fs::directory_iterator()),
              1);

    // The submission: the two files under the default user ID, the line as typed less its comma.
    std::vector<fs::path> sent;
    for (const auto& entry : fs::directory_iterator(root / "zephron" / "cgi-bin" / "rpyin"))
        sent.push_back(entry.path());
    std::sort(sent.begin(), sent.end());
    ASSERT_EQ(sent.size(), 2u);
    const std::string serial = sent[0].stem().string().substr(std::string("VIS000_1_").size());
    EXPECT_EQ(sent[0].filename().string(), "VIS000_1_" + serial + ".DAT");
    EXPECT_EQ(sent[1].filename().string(), "VIS000_1_" + serial + ".RPY");
    EXPECT_EQ(fs::file_size(sent[1]), 258u);
    const std::string line = internet::test::FileBytes(sent[0]);
    EXPECT_EQ(line.rfind("\",VIS000,1,", 0), 0u) << line;
    EXPECT_NE(line.find(",Nicegame,\"\r\n"), std::string::npos) << line;
    const std::string browsed = zephron::testing::readTextFile(home / "browser.log");
    EXPECT_NE(browsed.find("http://127.0.0.1:9/shop\n"), std::string::npos) << browsed;
    EXPECT_NE(
        browsed.find("http://127.0.0.1:9/zephron/cgi-bin/zpinput.cgi?userid=VIS000&level=1&serial=" + serial),
        std::string::npos)
        << browsed;
}
