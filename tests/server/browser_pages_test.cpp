// The ranking site as a player reads it: games sent as the game sends them to the whole server
// (pyftpdlib and lighttpd) on loopback, then a level page, a game page and a player page opened
// in headless Chromium at a desktop's and a phone's width; the replay link's download is the
// file the game uploaded and passes the replay checking tool.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <regex>

#include "core/random_source.h"
#include "headless_browser.h"
#include "internet/model/browser_opener.h"
#include "internet/model/curl_file_transfer.h"
#include "internet/model/net_ranking_flow.h"
#include "played_games.h"
#include "ranking_server.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

using namespace zephron;
using namespace zephron::server::test;
namespace fs = std::filesystem;

namespace {

// Stays at status 0 with empty strings when the request fails.
struct HeadAnswer {
    long status = 0;
    std::string contentType;
    std::string disposition;
};

// The head of a GET: status, Content-Type and Content-Disposition.
HeadAnswer HttpHeadOf(const std::string& url) {
    // Does a full GET and throws the body away; the raw headers are collected separately for the
    // Content-Disposition search.
    HeadAnswer answer;
    std::string head, body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    // "*" bypasses any configured proxy, so loopback requests go straight to the test server.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // Keeps libcurl from using signals for its timeout.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &head);
    // Status and type are read only on success; a failed transfer leaves the defaults.
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        const char* type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
        // Null when the answer has no Content-Type header.
        answer.contentType = type ? type : "";
    }
    curl_easy_cleanup(curl);
    std::smatch m;
    // Searched over the whole raw header block, case-insensitively; the first match wins.
    if (std::regex_search(head, m, std::regex("Content-Disposition: ([^\r\n]*)", std::regex::icase)))
        answer.disposition = m[1];
    return answer;
}

// The game's own "ランキングに応募" of `game`, then the intake's address it hands to the browser.
HttpAnswer SendAsTheGame(const RankingServer& server, const std::string& programFolder,
                         const core::ReplayRecord& game, const std::string& userId, const std::string& name,
                         const std::string& message, std::uint64_t seed) {
    // The flow uploads over FTP to the server's own port with its configured account, then opens
    // one address in the recording browser. The test fetches that address itself.
    core::RecordingPrompter prompter;
    internet::RecordingBrowser browser;
    core::SeededRandom random(seed);
    internet::NetRankingFlow flow(game, userId, programFolder, server.web(), prompter, browser, random);
    internet::FtpEndpoint endpoint;
    endpoint.host = "127.0.0.1";
    endpoint.port = server.ftpPort();
    endpoint.user = server.setting("user");
    endpoint.password = server.setting("password");
    internet::CurlFileTransfer transfer(endpoint);
    // An empty answer when the upload fails or the flow does not open exactly one address.
    if (!flow.submit(transfer, name, message) || browser.opened.size() != 1)
        return {};
    return HttpGet(browser.opened[0]);
}

// The first capture group of the first match, or an empty string when there is none.
std::string firstMatch(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

// Arguments: home, program, replay file, its score. The game is started with the file as the
// desktop starts it and ended once both windows showed.
constexpr const char* kOpenReplayScript = R"SCRIPT(set -u
export ZEPHRON_HOME="$1" QT_QPA_PLATFORM=xcb ZEPHRON_NOTICES=off
"$2" "$3" >"$1/stdout.txt" 2>"$1/stderr.txt" &
pid=$!
status=0
await_window 60 --name 'リプレイモード' >/dev/null || { echo "no main window in replay mode" >"$1/failed.txt"; status=1; }
[ $status = 0 ] && { await_window 60 --name "配球リスト－得点：$4点" >/dev/null ||
  { echo "no per-ball list of $4 points" >"$1/failed.txt"; status=1; }; }
kill -TERM $pid
wait $pid
exit $status
)SCRIPT";

class BrowserPages : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skips instead of failing when the server tools or the browser are missing.
        if (!serversInstalled() || !fs::exists(kChromium))
            GTEST_SKIP() << "needs lighttpd, python3-pyftpdlib and chromium (scripts/install-deps.sh)";
        server_ = std::make_unique<RankingServer>(fs::path(root.folder()));
        // The server log is printed when startup fails.
        ASSERT_TRUE(server_->running()) << server_->log();
    }

    zephron::testing::TempFolder root;
    std::unique_ptr<RankingServer> server_;
};

TEST_F(BrowserPages, TheThreePagesFitAPhoneAndTheReplayLinkDownloadsTheUploadedGame) {
    // One player with games on two levels, beside another player; names and messages as long as
    // the game lets them be, one message a single unbroken word.
    const auto tens = PlayGames(10, 2, "plr001", 42);
    const auto threes = PlayGames(3, 1, "plr001", 43);
    const auto others = PlayGames(10, 1, "oth002", 44);
    ASSERT_EQ(tens.size(), 2u);
    ASSERT_EQ(threes.size(), 1u);
    ASSERT_EQ(others.size(), 1u);
    // The program folder handed to the flow for each send.
    fs::create_directories(root.file("game"));
    const struct {
        const char* userId;
        const core::ReplayRecord& game;
        const char* name;
        const char* message;
    } sent[] = {{"plr001", tens[0], "ザルバト太", "魔球なんかこわくない！次はホームランだ"},
                {"plr001", tens[1], "ザルバト太", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
                {"oth002", others[0], "<b>花子", "よろしく&おねがいします"},
                {"plr001", threes[0], "たろう", ""}};
    // Incremented before each send, so the four sends use seeds 8 to 11.
    std::uint64_t seed = 7;
    for (const auto& s : sent) {
        const HttpAnswer answer =
            SendAsTheGame(*server_, root.file("game"), s.game, s.userId, s.name, s.message, ++seed);
        ASSERT_EQ(answer.status, 200) << answer.body << server_->log();
        // The intake page links back to the page of the game just sent.
        EXPECT_TRUE(std::regex_search(answer.body,
                                      std::regex("href=\"\\.\\./game[0-9]+\\.html\">この記録のページを見る")))
            << answer.body;
    }

    // The best game of level 10 and its player, as the level page links them.
    const std::string web = server_->web() + "zephron/";
    const std::string level = HttpGet(web + "zprlevx.html").body;
    // The first game and player links on the level page are taken as the best game and its player.
    const std::string game = firstMatch(level, "href=\"(game[0-9]+\\.html)\"");
    const std::string player = firstMatch(level, "href=\"(player[0-9]+\\.html)\"");
    ASSERT_FALSE(game.empty()) << level;
    ASSERT_FALSE(player.empty()) << level;
    const std::string gameHtml = HttpGet(web + game).body;
    const std::string replay = firstMatch(gameHtml, "href=\"(game[0-9]+\\.rpy)\"");
    ASSERT_FALSE(replay.empty()) << gameHtml;
    // The best of the three level-10 games by final score, with ties going to the earlier one. If
    // tens[1] and others[0] tie above tens[0], tens[1] is chosen.
    const core::ReplayRecord& best = tens[0].finalScore >= std::max(tens[1].finalScore, others[0].finalScore)
                                         ? tens[0]
                                         : (tens[1].finalScore >= others[0].finalScore ? tens[1] : others[0]);
    // The game page shows the best score followed by 点.
    EXPECT_NE(gameHtml.find(std::to_string(best.finalScore) + "点"), std::string::npos);

    // The replay is served as a download with its own type and a file name beginning with the
    // level.
    const HeadAnswer head = HttpHeadOf(web + replay);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.contentType, "application/x-zephron-replay");
    EXPECT_NE(head.disposition.find("attachment; filename=\"zephron_lv10_"), std::string::npos)
        << head.disposition;
    // An unknown game page gives 404.
    EXPECT_EQ(HttpHeadOf(web + "game999999.html").status, 404);

    HeadlessBrowser browser(root.file("profile"), root.file("chromium.log"));
    ASSERT_TRUE(browser.running());
    BrowserTab tab(browser);
    ASSERT_TRUE(tab.ok()) << zephron::testing::readTextFile(root.file("chromium.log"));
    const struct {
        const char* kind;
        int width, height;
        bool mobile;
    } sizes[] = {{"desktop", 1280, 900, false}, {"phone", 390, 844, true}};
    const struct {
        const char* kind;
        std::string name;
    } pages[] = {{"level", "zprlevx.html"}, {"game", game}, {"player", player}};
    const fs::path pictures = fs::path(SCREENSHOT_FOLDER);
    fs::create_directories(pictures);
    for (const auto& size : sizes) {
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(page.kind) + " page on a " + size.kind);
            // The size is set before loading, so each page lays out at that width.
            tab.setSize(size.width, size.height, size.mobile);
            ASSERT_TRUE(tab.load(web + page.name));
            EXPECT_TRUE(tab.evaluate("document.title").toString().contains("ザルバト"));
            // Equal widths mean no sideways scrolling; each page must also load every picture and
            // contain no scripts.
            const int scrollWidth = tab.evaluate("document.documentElement.scrollWidth").toInt();
            const int viewWidth = tab.evaluate("window.innerWidth").toInt();
            EXPECT_EQ(viewWidth, size.width);
            EXPECT_LE(scrollWidth, viewWidth) << "the page scrolls sideways";
            EXPECT_TRUE(
                tab.evaluate("Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)")
                    .toBool())
                << "a picture did not load";
            EXPECT_EQ(tab.evaluate("document.scripts.length").toInt(), 0);
            const QByteArray png = tab.screenshot();
            // The capture must start with the PNG signature before it is saved under a name such
            // as ranking-game-page-phone.png.
            ASSERT_TRUE(png.startsWith("\x89PNG"));
            QFile out(QString::fromStdString(
                (pictures / ("ranking-" + std::string(page.kind) + "-page-" + size.kind + ".png")).string()));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(png);
        }
    }

    // The download link of the game page, clicked as a player clicks it.
    const fs::path downloads = root.file("downloads");
    fs::create_directories(downloads);
    // Downloads are allowed into a known folder, with events turned on so the test can follow the
    // download.
    browser.call("Browser.setDownloadBehavior", {{"behavior", "allow"},
                                                 {"downloadPath", QString::fromStdString(downloads.string())},
                                                 {"eventsEnabled", true}});
    tab.setSize(390, 844, true);
    ASSERT_TRUE(tab.load(web + game));
    // Clicks the first link ending in .rpy, as a player would on a phone-width page.
    tab.evaluate("document.querySelector('a[href$=\".rpy\"]').click()");
    const auto begun = browser.waitForEvent("Browser.downloadWillBegin");
    ASSERT_TRUE(begun.has_value());
    const QString guid = (*begun)["guid"].toString();
    const std::string fileName = (*begun)["suggestedFilename"].toString().toStdString();
    EXPECT_TRUE(fileName.starts_with("zephron_lv10_") && fileName.ends_with(".rpy")) << fileName;
    // Waits for the download with the same guid to leave the inProgress state, then requires
    // "completed" below.
    const auto done = browser.waitForEvent("Browser.downloadProgress", {}, [&guid](const QJsonObject& p) {
        return p["guid"].toString() == guid && p["state"].toString() != "inProgress";
    });
    ASSERT_TRUE(done.has_value());
    ASSERT_EQ((*done)["state"].toString(), "completed");
    const fs::path file = downloads / fileName;
    // The downloaded bytes must equal the replay of the best game, the one uploaded for it.
    EXPECT_EQ(zephron::testing::readTextFile(file), ReplayBytes(best));
    // The checking tool runs silently; only its exit status counts.
    const std::string check = std::string("'") + ZPCHECK_PATH + "' '" + file.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << "zpcheck refuses the downloaded replay";

#ifdef ZEPHRON_PROGRAM
    // Opened as the desktop opens it ("zephron %f"): the game shows it in replay mode with its
    // per-ball list captioned with the game's score.
    if (!zephron::testing::onPath("xvfb-run") || !zephron::testing::onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool to open the replay in the game";
    const fs::path home = root.file("home");
    fs::create_directories(home);
    // The script file is the window-search helper followed by the replay script, which uses its
    // await_window function.
    std::ofstream(home / "open.sh") << zephron::testing::kWindowSearch << kOpenReplayScript;
    // xvfb-run -a picks a free display. The four quoted arguments become $1 to $4: home, program,
    // replay file and score.
    const std::string open = "xvfb-run -a -s '-screen 0 1280x1024x24' bash '" + (home / "open.sh").string() +
                             "' '" + home.string() + "' '" + ZEPHRON_PROGRAM + "' '" + file.string() + "' '" +
                             std::to_string(best.finalScore) + "'";
    // On failure the script's reason and the game's stderr are printed.
    EXPECT_EQ(std::system(open.c_str()), 0) << zephron::testing::readTextFile(home / "failed.txt")
                                            << zephron::testing::readTextFile(home / "stderr.txt");
#endif
}

}  // namespace
