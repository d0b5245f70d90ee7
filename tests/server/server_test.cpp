// The ranking server as deployed: FTP (pyftpdlib) and HTTP (lighttpd running zpinput.cgi)
// started on loopback ports. Games go up with the game's own FTP client, the intake script is
// called over HTTP as the browser calls it, and the ranking pages are read back over HTTP.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "intake.h"
#include "internet/model/curl_file_transfer.h"
#include "internet/model/net_ranking_flow.h"
#include "played_games.h"
#include "ranking_server.h"
#include "sqlite_ranking_store.h"
#include "support/temp_folder.h"

using namespace zephron;
using namespace zephron::server;
using namespace zephron::server::test;
namespace fs = std::filesystem;

namespace {

const std::string kRpyin = "/zephron/cgi-bin/rpyin/";

class RankingServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!serversInstalled())
            GTEST_SKIP() << "needs lighttpd and python3-pyftpdlib (scripts/install-deps.sh installs them)";
        server_ = std::make_unique<RankingServer>(fs::path(root.folder()));
        ASSERT_TRUE(server_->running()) << server_->log();
        endpoint_.host = "127.0.0.1";
        endpoint_.port = server_->ftpPort();
        endpoint_.user = server_->setting("user");
        endpoint_.password = server_->setting("password");
        fs::create_directories(game());
    }
    std::string game() const { return root.file("game"); }

    // What the game does on "ランキングに応募": both files up by FTP, then the intake's address.
    HttpAnswer submit(const std::string& userId, const core::ReplayRecord& r, int serial,
                      const std::string& name, const std::string& replayBytes = {}) {
        const std::string level = LevelTextOf(r);
        const std::string base = userId + "_" + level + "_" + std::to_string(serial);
        const std::string rpy = game() + "/" + base + ".rpy";
        const std::string dat = game() + "/" + base + ".dat";
        std::ofstream(rpy, std::ios::binary) << (replayBytes.empty() ? ReplayBytes(r) : replayBytes);
        std::ofstream(dat, std::ios::binary)
            << SummaryFor(userId, level, r.finalScore, serial, name, r.gameDate, "ひとこと");
        internet::CurlFileTransfer transfer(endpoint_);
        if (!transfer.FtpUpload(kRpyin + base + ".RPY", rpy) ||
            !transfer.FtpUpload(kRpyin + base + ".DAT", dat))
            return {};
        return HttpGet(server_->web() + "zephron/cgi-bin/zpinput.cgi?userid=" + userId + "&level=" + level +
                       "&serial=" + std::to_string(serial));
    }
    std::string page(const std::string& name) { return HttpGet(server_->web() + "zephron/" + name).body; }

    zephron::testing::TempFolder root;
    std::unique_ptr<RankingServer> server_;
    internet::FtpEndpoint endpoint_;
};

TEST_F(RankingServerTest, AGameSentAsTheGameSendsItAppearsOnItsLevelPageAndCheatsDoNot) {
    const auto games = PlayGames(10, 3, "plr001", 42);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_NE(page("zprlevx.html").find("まだ登録がありません"), std::string::npos);

    const HttpAnswer accepted = submit("plr001", games[0], 1234, "本物");
    EXPECT_EQ(accepted.status, 200) << accepted.body << server_->log();
    EXPECT_NE(accepted.body.find("ランキングに登録しました"), std::string::npos);
    EXPECT_NE(accepted.body.find("1 位"), std::string::npos);
    EXPECT_NE(page("zprlevx.html").find("本物"), std::string::npos);

    // A replay whose score was raised (stamp made to fit) and one recorded under another ID.
    core::ReplayRecord raised = games[1];
    raised.finalScore = static_cast<std::int16_t>(raised.finalScore + 50);
    raised.authorStamp = core::UserStamp("plr001", raised.finalScore, raised.gameDate);
    const HttpAnswer tampered = submit("plr001", raised, 2345, "改造");
    EXPECT_EQ(tampered.status, 400);
    EXPECT_NE(tampered.body.find(RefusalText(Refusal::ScoreMismatch)), std::string::npos) << tampered.body;
    const HttpAnswer foreign = submit("thief1", games[2], 3456, "他人");
    EXPECT_EQ(foreign.status, 400);
    EXPECT_NE(foreign.body.find(RefusalText(Refusal::StampMismatch)), std::string::npos) << foreign.body;

    const std::string html = page("zprlevx.html");
    EXPECT_EQ(html.find("改造"), std::string::npos);
    EXPECT_EQ(html.find("他人"), std::string::npos);
    EXPECT_NE(html.find("登録数 1 件"), std::string::npos);
    // Reloading the answer page does not register the game again; it shows the same result.
    const HttpAnswer reload =
        HttpGet(server_->web() + "zephron/cgi-bin/zpinput.cgi?userid=plr001&level=10&serial=1234");
    EXPECT_EQ(reload.status, 200);
    EXPECT_NE(reload.body.find("ランキングに登録済みです"), std::string::npos) << reload.body;
    EXPECT_NE(reload.body.find("1 位"), std::string::npos);
    EXPECT_EQ(reload.body.find("class=\"refused\""), std::string::npos);
    EXPECT_NE(page("zprlevx.html").find("登録数 1 件"), std::string::npos);
}

// The game's own "ランキングに応募" against the server: its files go up, the address it hands
// to the browser registers the game, and the game appears on its level's page, which
// "現在のランキングを見る" opens.
TEST_F(RankingServerTest, TheGamesOwnSubmissionLandsOnThePageItsViewButtonOpens) {
    const auto games = PlayGames(4, 1, "myid42", 99);
    ASSERT_EQ(games.size(), 1u);
    core::RecordingPrompter prompter;
    internet::RecordingBrowser browser;
    core::SeededRandom random(5);
    internet::NetRankingFlow flow(games[0], "myid42", game(), server_->web(), prompter, browser, random);
    internet::CurlFileTransfer transfer(endpoint_);
    ASSERT_TRUE(flow.submit(transfer, "送信者", "初めての応募"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "ランキングに応募しました");

    ASSERT_EQ(browser.opened.size(), 1u);
    const std::string intake = browser.opened[0];
    EXPECT_EQ(intake.rfind(server_->web() + "zephron/cgi-bin/zpinput.cgi?userid=myid42&level=4&serial=", 0),
              0u)
        << intake;
    const HttpAnswer answer = HttpGet(intake);
    EXPECT_EQ(answer.status, 200) << answer.body << server_->log();
    EXPECT_NE(answer.body.find("ランキングに登録しました"), std::string::npos) << answer.body;

    flow.viewRanking();
    ASSERT_EQ(browser.opened.size(), 2u);
    EXPECT_EQ(browser.opened[1], server_->web() + "zephron/zprlev4.html");
    const std::string html = HttpGet(browser.opened[1]).body;
    EXPECT_NE(html.find("送信者"), std::string::npos) << html;
    EXPECT_NE(html.find("初めての応募"), std::string::npos);
    EXPECT_NE(html.find(std::to_string(games[0].finalScore)), std::string::npos);
}

TEST_F(RankingServerTest, TwoHundredConcurrentSubmissionsAllLandExactlyOnce) {
    constexpr int kGames = 200;
    const auto games = PlayGames(2, kGames, "crowd1", 7);
    ASSERT_EQ(games.size(), static_cast<std::size_t>(kGames));
    // The uploads go up from a few players at a time (each FTP session is a process of its own).
    constexpr int kUploaders = 8;
    std::atomic<int> uploaded{0};
    std::vector<std::thread> uploaders;
    for (int u = 0; u < kUploaders; ++u) {
        uploaders.emplace_back([&, u] {
            internet::CurlFileTransfer transfer(endpoint_);
            for (int i = u; i < kGames; i += kUploaders) {
                const std::string base = "crowd1_2_" + std::to_string(1000 + i);
                const std::string rpy = game() + "/" + base + ".rpy";
                const std::string dat = game() + "/" + base + ".dat";
                std::ofstream(rpy, std::ios::binary) << ReplayBytes(games[i]);
                std::ofstream(dat, std::ios::binary)
                    << SummaryFor("crowd1", "2", games[i].finalScore, 1000 + i, "人" + std::to_string(i),
                                  games[i].gameDate, "");
                if (transfer.FtpUpload(kRpyin + base + ".RPY", rpy) &&
                    transfer.FtpUpload(kRpyin + base + ".DAT", dat))
                    ++uploaded;
            }
        });
    }
    for (auto& t : uploaders)
        t.join();
    ASSERT_EQ(uploaded.load(), kGames);
    // Every query at once, then every query again at once: the second round (a reload of each
    // answer page) finds each registered and answers with its result again.
    const auto callAll = [&](std::vector<long>& statuses) {
        std::vector<std::thread> callers;
        for (int i = 0; i < kGames; ++i) {
            callers.emplace_back([&, i] {
                statuses[i] =
                    HttpGet(server_->web() + "zephron/cgi-bin/zpinput.cgi?userid=crowd1&level=2&serial=" +
                            std::to_string(1000 + i))
                        .status;
            });
        }
        for (auto& t : callers)
            t.join();
    };
    std::vector<long> first(kGames), second(kGames);
    callAll(first);
    callAll(second);
    for (int i = 0; i < kGames; ++i) {
        EXPECT_EQ(first[i], 200) << "game " << i;
        EXPECT_EQ(second[i], 200) << "game " << i;
    }

    SqliteRankingStore store((server_->deployment() / "data" / "ranking.sqlite").string());
    const auto all = store.best(2, 1000);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->entries, kGames);
    std::set<std::string> names;
    for (const auto& e : all->rows)
        names.insert(e.name);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kGames));
    EXPECT_NE(page("zprlev2.html").find("登録数 200 件"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(server_->deployment() / "ftp" / "zephron" / "cgi-bin" / "rpyin"));
}

TEST_F(RankingServerTest, HostileQueriesAndUploadsAreRefusedAtTheDoor) {
    const std::string intake = server_->web() + "zephron/cgi-bin/zpinput.cgi";
    const std::string before = page("zprlev1.html");
    for (const std::string& query : std::vector<std::string>{
             "", "?userid=abc123", "?userid=..%2F..%2Fetc&level=1&serial=1234",
             "?userid=abc123&level=1&serial=1234%00", "?userid=abc123&level=1%0A&serial=1234",
             "?userid=abc123&level=1&serial=1234&serial=1234", "?userid=%E3%81%82bc123&level=1&serial=1234",
             "?level=1&serial=1234&userid=abc123&x=" + std::string(400, 'x')}) {
        SCOPED_TRACE(query);
        const HttpAnswer a = HttpGet(intake + query);
        EXPECT_EQ(a.status, 400);
        // Some are turned away by the web server itself, the others by the intake.
        EXPECT_EQ(a.body.find("ランキングに登録しました"), std::string::npos);
    }
    EXPECT_EQ(HttpGet(intake, true).status, 405);
    EXPECT_EQ(page("zprlev1.html"), before);
    // Only the two scripts run; nothing else under cgi-bin is served, the uploads least of all.
    EXPECT_EQ(HttpGet(server_->web() + "zephron/cgi-bin/rpyin/").status, 403);
    EXPECT_EQ(HttpGet(server_->web() + "zephron/cgi-bin/other.cgi").status, 403);

    // The intake folder takes the game's names only, never twice, and shows nothing back.
    const std::string replay(258, 'r');
    EXPECT_TRUE(FtpPut(*server_, kRpyin + "abc123_1_1234.RPY", replay));
    EXPECT_FALSE(FtpPut(*server_, kRpyin + "abc123_1_1234.RPY", "other")) << "overwritten";
    EXPECT_FALSE(FtpPut(*server_, kRpyin + "evil.cgi", "#!/bin/sh"));
    EXPECT_FALSE(FtpPut(*server_, kRpyin + "abc123_1_1234.RPY.cgi", "x"));
    EXPECT_FALSE(FtpPut(*server_, "/zephron/pitfile/op.dat", "\"1\",\"x\",\"x\",\"x\",\"../../x\"\r\n"));
    EXPECT_FALSE(FtpPut(*server_, "/kougif/1.gif", "GIF89a"));
    // A listing is refused, or comes back without a single upload in it.
    std::string listing;
    EXPECT_TRUE(!FtpGet(*server_, kRpyin, &listing) || listing.find("abc123") == std::string::npos)
        << listing;
    EXPECT_FALSE(FtpGet(*server_, kRpyin + "abc123_1_1234.RPY"));
    // An upload past a few kilobytes is cut off and removed: the name stays free for the real one.
    EXPECT_FALSE(FtpPut(*server_, kRpyin + "abc123_2_1234.RPY", std::string(100000, 'x')));
    const fs::path big =
        server_->deployment() / "ftp" / "zephron" / "cgi-bin" / "rpyin" / "abc123_2_1234.RPY";
    EXPECT_FALSE(fs::exists(big));
    EXPECT_TRUE(FtpPut(*server_, kRpyin + "abc123_2_1234.RPY", replay));
    // Commands that would resume, append to, delete or rename an upload are refused as such (a
    // resumed upload is not told that the file exists), and leave no file behind.
    struct Refused {
        std::vector<std::string> commands;
        const char* what;
    };
    for (const Refused& c : std::vector<Refused>{
             {{"TYPE I", "REST 100", "STOR " + kRpyin + "abc123_3_1234.RPY"}, "resumed upload"},
             {{"APPE " + kRpyin + "abc123_3_1234.RPY"}, "append"},
             {{"DELE " + kRpyin + "abc123_1_1234.RPY"}, "delete"},
             {{"RNFR " + kRpyin + "abc123_1_1234.RPY"}, "rename"},
             {{"MKD /kougif/new"}, "new folder"},
         }) {
        SCOPED_TRACE(c.what);
        const auto replies = FtpReplies(*server_, c.commands);
        ASSERT_EQ(replies.size(), c.commands.size());
        EXPECT_TRUE(replies.back().starts_with("5")) << replies.back();
        EXPECT_EQ(replies.back().find("exists"), std::string::npos) << replies.back();
    }
    const fs::path rpyin = server_->deployment() / "ftp" / "zephron" / "cgi-bin" / "rpyin";
    EXPECT_FALSE(fs::exists(rpyin / "abc123_3_1234.RPY"));
    EXPECT_TRUE(fs::exists(rpyin / "abc123_1_1234.RPY"));
    EXPECT_FALSE(fs::exists(server_->deployment() / "ftp" / "kougif" / "new"));
    // The published trees are readable.
    std::string list;
    EXPECT_TRUE(FtpGet(*server_, "/zephron/pitfile/op.dat", &list));
    EXPECT_NE(list.find("sample.PIT"), std::string::npos);
}

TEST_F(RankingServerTest, TheNoticesAreServedAndTheirMarkersCountedForTheAdvertiser) {
    internet::CurlFileTransfer transfer(endpoint_);
    const std::string marker = root.touch("0.dat");
    for (const char* remote : {"/kougif/count/11.dat", "/kougif/count/12.dat", "/kougif/count/999999.dat",
                               "/kougif/count02/5.dat", "/kougif/count02/6.dat", "/kougif/count03/7.dat"})
        ASSERT_TRUE(transfer.FtpUpload(remote, marker));
    for (const char* name : {"1.gif", "url.txt", "kou.txt"}) {
        ASSERT_TRUE(transfer.FtpDownload(std::string("/kougif/") + name, game() + "/" + name));
        EXPECT_GT(fs::file_size(game() + "/" + name), 0u) << name;
    }
    const HttpAnswer counts = HttpGet(server_->web() + "zephron/cgi-bin/zpcount.cgi");
    ASSERT_EQ(counts.status, 200);
    EXPECT_NE(counts.body.find("お知らせ欄の表示</th><td>3 回"), std::string::npos) << counts.body;
    EXPECT_NE(counts.body.find("広告1のクリック</th><td>0 回"), std::string::npos);
    EXPECT_NE(counts.body.find("広告2のクリック</th><td>2 回"), std::string::npos);
    EXPECT_NE(counts.body.find("クリック合計</th><td>3 回"), std::string::npos);
    EXPECT_EQ(HttpGet(server_->web() + "zephron/koukoku.html").status, 200);
}

}  // namespace
