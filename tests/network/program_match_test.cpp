// The real program in a virtual X server on 127.0.0.1 answers a second program's station on
// 127.0.0.2: the stored accept setting opens its port at start, it answers the search, shows
// the request prompt, and its count-down declines the request fifteen seconds later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/virtual_clock.h"
#include "loopback.h"
#include "network/ui/match_station.h"
#include "support/program_run.h"

using namespace zephron;
using namespace zephron::network;
using namespace zephron::network::test;
namespace fs = std::filesystem;

namespace {

// Arguments: home, program, port. Leaves "ready", "prompt-seen" and "prompt-gone" in home.
// clang-format off
constexpr const char* kScript = R"sh(set -u
home="$1"; report="$1/report.txt"
export ZEPHRON_HOME="$home" ZEPHRON_MATCH_ADDRESS=127.0.0.1 ZEPHRON_MATCH_PORT="$3" QT_QPA_PLATFORM=xcb
"$2" --test-report "$report" >"$home/stdout.txt" 2>"$home/stderr.txt" &
pid=$!
find() { await_window "$2" --name "$1"; }
w=$(find 'ザルバト' 60); [ -n "$w" ] && touch "$home/ready"
p=$(find '対戦の申し込み' 30); [ -n "$p" ] && touch "$home/prompt-seen"
# The prompt declines by itself fifteen seconds after it came.
await_hidden 30 frmHentou && touch "$home/prompt-gone"
kill -TERM $pid; wait $pid
)sh";
// clang-format on

struct PeerGame final : MatchGame {
    // The peer reports no ball in play and ignores input holding and the accept setting; it only
    // supplies a player name.
    bool ballInPlay() override { return false; }
    void holdInput() override {}
    void releaseInput() override {}
    std::string playerName() override { return "ちはる"; }
    void storeAccepting(bool) override {}
};

// QTest::qWaitFor keeps processing Qt events while it polls, so the peer station's sockets and
// timers keep running during the wait.
bool waitForFile(const fs::path& p, int timeoutMs) {
    return QTest::qWaitFor([&] { return fs::exists(p); }, timeoutMs);
}

TEST(ProgramMatch, TheRealProgramAnswersASearchAndItsPromptDeclinesByItself) {
    if (!zephron::testing::onPath("xvfb-run") || !zephron::testing::onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs them)";
    const quint16 port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    // The folder is named after the process id, so concurrent runs use separate folders, and it is
    // cleared first in case an earlier run left it behind.
    const fs::path home = fs::temp_directory_path() / ("zephron-match-run-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    {
        core::Settings settings(home.string(), "1.0.0");
        settings.read();
        ASSERT_TRUE(settings.write(core::setting::AcceptMatches, "1"));
    }
    // The window search helpers come before the script, so the script can call await_window and
    // await_hidden.
    std::ofstream(home / "run.sh") << zephron::testing::kWindowSearch << kScript;

    QProcess run;
    // xvfb-run -a picks a free display number; the script receives the home, the program path and
    // the port as its three arguments.
    run.start(
        QStringLiteral("xvfb-run"),
        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
         QStringLiteral("bash"), QString::fromStdString((home / "run.sh").string()),
         QString::fromStdString(home.string()), QStringLiteral(ZEPHRON_PROGRAM), QString::number(port)});
    ASSERT_TRUE(run.waitForStarted());
    const auto report = [&] {
        return zephron::testing::readTextFile(home / "stdout.txt") +
               zephron::testing::readTextFile(home / "stderr.txt");
    };
    ASSERT_TRUE(waitForFile(home / "ready", 60000)) << report();

    PeerGame game;
    core::RecordingPrompter messages;
    core::VirtualClock clock;
    // The peer uses the second loopback address on the program's port and shares the program's
    // home folder.
    MatchStation peer(game, messages, clock, MatchEndpoint{ParseDotted(kAddressB), port},
                      QString::fromStdString(home.string()), nullptr);
    peer.session().start(true);
    peer.windows().openOpponentDialog();
    // The row is built the way the opponent list shows it, with the program's padded address, so
    // the search and the request go to that program.
    const std::string row = OpponentRow(ParseDotted(kAddressA)->padded(), "real      ");
    peer.session().search({row});
    // One entry in the found list means the program answered the search.
    ASSERT_TRUE(WaitFor([&] { return peer.windows().opponentWindow()->found()->count() == 1; }, 10000))
        << report();
    peer.session().request(row);
    ASSERT_TRUE(waitForFile(home / "prompt-seen", 30000)) << report();
    // Nothing is answered in the prompt, so the message the peer shows can only come from the
    // program's own decline. The 25-second limit covers the fifteen-second count-down.
    ASSERT_TRUE(WaitFor([&] { return !messages.shown.empty(); }, 25000)) << report();
    EXPECT_EQ(messages.shown.back().text, "対戦を断られました");
    EXPECT_TRUE(waitForFile(home / "prompt-gone", 10000));

    // The script sends TERM to the program once the prompt is gone, so xvfb-run finishes and the
    // home can be removed.
    ASSERT_TRUE(run.waitForFinished(30000));
    fs::remove_all(home);
}

}  // namespace
