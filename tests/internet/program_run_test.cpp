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

// Arguments: home, program, picture grabber, output folder, phase. The program's test report says
// when its windows are up and where their controls are; the script waits for those lines.
constexpr const char* kScript = R"SCRIPT(set -u
unset ZEPHRON_NOTICES
export ZEPHRON_HOME="$1" QT_QPA_PLATFORM=xcb BROWSER="$1/browser.sh"
home="$1"; grab="$3"; out="$4"; phase="$5"; report="$1/report-$5.txt"
# Where xdg-utils is installed the program opens addresses through xdg-open, which would hand
# them to the desktop's own browser: this one hands them to the test's.
mkdir -p "$home/bin"
printf '#!/bin/sh\nexec "$BROWSER" "$@"\n' >"$home/bin/xdg-open"; chmod +x "$home/bin/xdg-open"
export PATH="$home/bin:$PATH"
"$2" --test-report "$report" >"$home/stdout.txt" 2>"$home/stderr.txt" &
pid=$!
fail() { echo "$1" >"$home/failed.txt"; kill -TERM $pid; wait $pid; exit 90; }
find() { await_window 60 --name "$1"; }
await_shown 60 frmInfomation || fail "no notices panel"
"$grab" "$out/internet-notices-$phase.png"
if [ "$phase" = served ]; then
  click pctKoukoku_0 frmInfomation || fail "no picture on the panel"
  await_file 30 "$home/browser.log" "http://127.0.0.1:9/shop" || fail "the picture opened nothing"
else
  click chkSkip frmInfomation || fail "no box on the panel"
fi
# The panel can be closed once it has been shown for a while: the button wakes then.
click cmdClose frmInfomation || fail "the panel cannot be closed"
await_hidden 30 frmInfomation || fail "the panel did not close"
if [ "$phase" = served ]; then
  w=$(find 'ザルバト Ver'); xdotool windowfocus --sync "$w"
  for i in $(seq 1 9); do play_ball || fail "ball $i was not counted"; done
  mark=$(report_lines)
  throw_ball || fail "the last ball was not thrown"
  await_shown 60 frmRankin "$mark" || fail "no rank-in dialog"
  click cmdNetRanking frmRankin || fail "no submission button"
  await_shown 30 frmNetRanking || fail "no submission window"
  click txtMemo frmNetRanking || fail "no comment box"
  xdotool type --delay 40 'Nice,game'
  "$grab" "$out/internet-submission.png"
  click cmdMailSend frmNetRanking || fail "no send button"
  m=$(find '^ランキングに応募しました$'); [ -n "$m" ] || fail "no message after sending"
  "$grab" "$out/internet-submitted.png"
  xdotool windowfocus --sync "$m"; mark=$(report_lines); xdotool key Return
  await_hidden 30 frmNetRanking "$mark" || fail "the submission window stays"
  mark=$(report_lines)
  click cmdOK frmRankin || fail "no OK on the rank-in dialog"
  await_report 30 '^shown	frmRank	ランキング - ' "$mark" >/dev/null || fail "no ranking window after the game"
  mark=$(report_lines); xdotool key Escape
  await_report 30 '^shown	frmRank	歴代ランキング - ' "$mark" >/dev/null || fail "no all-time ranking window"
  mark=$(report_lines); xdotool key Escape
  await_hidden 30 frmRank "$mark" || fail "the all-time ranking window stays"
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
