// The ranking site's pages on their own: their names, the level pages' paging, a game's balls as
// the game's ranking window shows them, a player's games across the levels, and every name and
// message escaped. Then the same pages made from a real store.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/pitch_tables.h"
#include "core/replay_record.h"
#include "game_page.h"
#include "level_page.h"
#include "page_names.h"
#include "played_games.h"
#include "player_page.h"
#include "submission_check.h"
#include "support/temp_folder.h"
#include "test_stores.h"
#include "web_routes.h"

using namespace zephron;
using namespace zephron::server;
using namespace zephron::server::test;

namespace {

// True when `part` appears anywhere in `html`; the page checks below match exact markup fragments,
// so attribute order and quoting in the pages must match them character for character.
bool has(const std::string& html, const std::string& part) {
    return html.find(part) != std::string::npos;
}

// Counts matches that do not overlap, because each search restarts just past the previous match:
// "aa" is counted once in "aaa".
int occurrences(const std::string& html, const std::string& part) {
    int n = 0;
    for (auto at = html.find(part); at != std::string::npos; at = html.find(part, at + part.size()))
        ++n;
    return n;
}

// Builds a row with a message that differs per id ("ひとこと5" for id 5), a fixed game date, and level
// 3 and player key 1 unless given, so tests set only the fields they check.
RankedEntry entry(int id, int rank, int score, std::string name, int level = 3, int playerKey = 1) {
    RankedEntry e;
    e.id = id;
    e.rank = rank;
    e.score = score;
    e.name = std::move(name);
    e.message = "ひとこと" + std::to_string(id);
    e.gameDate = 46000;
    e.level = level;
    e.playerKey = playerKey;
    return e;
}

// Every accepted name must parse and then format back to exactly itself, so each page has one
// name; every other name must give no value at all.
TEST(PageNames, EachPageHasOneNameAndNothingElseIsAPage) {
    struct Case {
        const char* name;
        std::optional<PageName::Kind> kind;
        int level, page, number;
    };
    using K = PageName::Kind;
    // "x" stands for level 10, the bare level name is page 1 so "-1" is refused, leading zeros are
    // refused, and a game number may have nine digits but not ten.
    const Case cases[] = {
        {"zprlev1.html", K::Level, 1, 1, 0},
        {"zprlev9.html", K::Level, 9, 1, 0},
        {"zprlevx.html", K::Level, 10, 1, 0},
        {"zprlev3-2.html", K::Level, 3, 2, 0},
        {"zprlevx-17.html", K::Level, 10, 17, 0},
        {"game1.html", K::Game, 0, 1, 1},
        {"game123456789.html", K::Game, 0, 1, 123456789},
        {"game42.rpy", K::Replay, 0, 1, 42},
        {"player7.html", K::Player, 0, 1, 7},
        // A second name for the same page, a number too large or no number, other names.
        {"zprlev3-1.html", std::nullopt, 0, 0, 0},
        {"zprlev3-02.html", std::nullopt, 0, 0, 0},
        {"zprlev0.html", std::nullopt, 0, 0, 0},
        {"zprlev10.html", std::nullopt, 0, 0, 0},
        {"zprlev.html", std::nullopt, 0, 0, 0},
        {"zprlevX.html", std::nullopt, 0, 0, 0},
        {"game0.html", std::nullopt, 0, 0, 0},
        {"game012.html", std::nullopt, 0, 0, 0},
        {"game1234567890.html", std::nullopt, 0, 0, 0},
        {"game.html", std::nullopt, 0, 0, 0},
        {"game-1.html", std::nullopt, 0, 0, 0},
        {"game1.htm", std::nullopt, 0, 0, 0},
        {"game1.html/", std::nullopt, 0, 0, 0},
        {"player1.rpy", std::nullopt, 0, 0, 0},
        {"../game1.html", std::nullopt, 0, 0, 0},
        {"index.html", std::nullopt, 0, 0, 0},
        {"", std::nullopt, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParsePageName(c.name);
        // An ASSERT here ends the whole test on the first mismatch, so later cases are not reached
        // and `parsed` is never read when it is empty.
        ASSERT_EQ(parsed.has_value(), c.kind.has_value());
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->kind, *c.kind);
        // The name is rebuilt from the parsed fields with each kind's own formatter; equality with
        // the input is the one-name-per-page rule.
        std::string back;
        switch (parsed->kind) {
            case K::Level:
                EXPECT_EQ(parsed->level, c.level);
                EXPECT_EQ(parsed->page, c.page);
                back = LevelPageName(parsed->level, parsed->page);
                break;
            case K::Game:
                back = GamePageName(parsed->number);
                break;
            case K::Replay:
                back = ReplayAddress(parsed->number);
                break;
            case K::Player:
                back = PlayerPageName(parsed->number);
                break;
        }
        EXPECT_EQ(back, c.name);
        // Level cases carry 0 in `number`, so the number is compared only for the other kinds.
        if (parsed->kind != K::Level) {
            EXPECT_EQ(parsed->number, c.number);
        }
    }
    // A level's ranking page name is its first page's name, "x" included, and the download name
    // carries both the level and the game number.
    EXPECT_EQ(RankingPageName(10), "zprlevx.html");
    EXPECT_EQ(ReplayDownloadName(10, 77), "zephron_lv10_77.rpy");
}

TEST(LevelPage, RowsLinkToTheirGameAndPlayerWithSharedRanksAndEscapedTexts) {
    // The two rows scoring 300 share place 2 and the next row is place 4; the second row's name
    // holds every character that needs escaping, the third has player key 4, and the fourth has an
    // empty name.
    std::vector<RankedEntry> rows = {entry(5, 1, 336, "一番"), entry(9, 2, 300, "<b>&\"'"),
                                     entry(2, 2, 300, "同点", 3, 4), entry(7, 4, 12, "")};
    rows[1].message = "<script>alert(1)</script>";
    // Arguments are level, page number, the page's rows and the level's total game count, which
    // feeds the "登録数" line.
    const std::string html = LevelPageHtml(3, 1, rows, 4);
    EXPECT_TRUE(has(html, "レベル3 ランキング"));
    EXPECT_TRUE(has(html, "登録数 4 件"));
    // The five escapes expected: < > & " ' become &lt; &gt; &amp; &quot; &#39;, and a name links
    // to the page of its row's player key.
    EXPECT_TRUE(has(
        html,
        "<td class=\"n\">2位</td><td class=\"name\"><a href=\"player1.html\">&lt;b&gt;&amp;&quot;&#39;</a>"));
    EXPECT_TRUE(has(html, "<td class=\"n\">2位</td><td class=\"name\"><a href=\"player4.html\">同点</a>"));
    EXPECT_TRUE(has(html, "<a href=\"game5.html\">336点</a>"));
    EXPECT_TRUE(has(html, "（名前なし）"));
    EXPECT_TRUE(has(html, "&lt;script&gt;alert(1)&lt;/script&gt;"));
    // Checks the whole page, so the page itself must carry no script element either, not just the
    // escaped message.
    EXPECT_FALSE(has(html, "<script")) << "no script, and none slipped in";
    EXPECT_FALSE(has(html, "<b>"));
    // Rows keep the order they are given in.
    EXPECT_LT(html.find("一番"), html.find("同点"));
    EXPECT_FALSE(has(html, "nav class=\"pages\"")) << "one page needs no page links";
    // The level being shown is bold text rather than a link, while level 10 is still linked
    // through its "x" name.
    EXPECT_TRUE(has(html, "<strong>レベル3</strong>"));
    EXPECT_TRUE(has(html, "<a href=\"zprlevx.html\">レベル10</a>"));
}

// Builds each page's rows as the store would hand them and checks row count, the shown range, the
// previous and next links, the page links and the empty notice.
TEST(LevelPage, PagesOfAHundredLinkToTheirNeighboursAtTheBoundaries) {
    struct Case {
        int entries, page, rowsOnPage;
        const char* shownPlaces;  // nullptr: every game is on the page
        bool previous, next;
        std::vector<std::string> links;   // page links that must be there
        std::vector<std::string> absent;  // and that must not
    };
    // Cases cover no games, exactly one full page, one row over, the second page, and page 15 of
    // 30, whose links reach two pages either side plus the first and last pages, with pages 12, 18
    // and 29 left out; page 1 is linked by its bare name.
    const Case cases[] = {
        {0, 1, 0, nullptr, false, false, {}, {"zprlev3-2.html"}},
        {100, 1, 100, nullptr, false, false, {}, {"zprlev3-2.html"}},
        {101, 1, 100, "（1～100件目）", false, true, {"zprlev3-2.html"}, {"zprlev3-3.html"}},
        {101, 2, 1, "（101～101件目）", true, false, {"zprlev3.html"}, {"zprlev3-3.html"}},
        {200, 2, 100, "（101～200件目）", true, false, {"zprlev3.html"}, {"zprlev3-3.html"}},
        {3000,
         15,
         100,
         "（1401～1500件目）",
         true,
         true,
         {"zprlev3.html", "zprlev3-13.html", "zprlev3-14.html", "zprlev3-16.html", "zprlev3-17.html",
          "zprlev3-30.html"},
         {"zprlev3-12.html", "zprlev3-18.html", "zprlev3-29.html"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entries " + std::to_string(c.entries) + " page " + std::to_string(c.page));
        std::vector<RankedEntry> rows;
        // Place of the page's first row, taking the 100-row pages the cases assume: page 15 gives
        // (15-1)*100+1 = 1401, matching "（1401～1500件目）".
        const int first = (c.page - 1) * kRowsPerPage + 1;
        for (int i = 0; i < c.rowsOnPage; ++i)
            rows.push_back(entry(first + i, first + i, 1000 - first - i, "名" + std::to_string(first + i)));
        const std::string html = LevelPageHtml(3, c.page, rows, c.entries);
        // Counts rows that open with a data cell, which must be exactly the rows passed in.
        EXPECT_EQ(occurrences(html, "<tr><td"), c.rowsOnPage);
        if (c.shownPlaces) {
            EXPECT_TRUE(has(html, c.shownPlaces));
        } else {
            // When every game fits on one page no "件目" range is printed.
            EXPECT_FALSE(has(html, "件目"));
        }
        EXPECT_EQ(has(html, ">« 前の100件</a>"), c.previous);
        EXPECT_EQ(has(html, ">次の100件 »</a>"), c.next);
        for (const std::string& link : c.links)
            EXPECT_TRUE(has(html, "href=\"" + link + "\"")) << link;
        for (const std::string& link : c.absent)
            EXPECT_FALSE(has(html, "href=\"" + link + "\"")) << link;
        // The "no entries yet" notice appears exactly when the page has no rows.
        EXPECT_EQ(has(html, "まだ登録がありません"), c.rowsOnPage == 0);
    }
    // At least one page even with no games, and 101 games need a second page.
    EXPECT_EQ(LevelPageCount(0), 1);
    EXPECT_EQ(LevelPageCount(100), 1);
    EXPECT_EQ(LevelPageCount(101), 2);
}

TEST(GamePage, ShowsTheTenBallsAsTheGameRecomputesThemWithTheReplayLink) {
    // One real level-10 game played by the bot under user "abc123" with seed 42.
    const auto games = PlayGames(10, 1, "abc123", 42);
    ASSERT_EQ(games.size(), 1u);
    const core::ReplayRecord& record = games[0];
    RankedGame game;
    game.entry = entry(12, 3, record.finalScore, "<i>打者</i>", 10, 4);
    game.entry.message = "a&b";
    game.replay = core::EncodeReplayRecord(record);
    game.entries = 250;

    // Decodes the stored replay bytes again; the ball number both indexes the record's per-ball
    // code arrays and marks the tenth ball.
    const auto balls = BallsOfReplay(game.replay);
    ASSERT_EQ(balls.size(), 10u);
    const auto points = core::RecomputeBalls(record);
    int total = 0;
    for (const BallLine& b : balls) {
        SCOPED_TRACE("ball " + std::to_string(b.ball));
        // Balls whose speed type is 10 or more count as serious and get their own cell class.
        const int speed = core::SpeedCodeToType(record.speedCode[b.ball]);
        EXPECT_EQ(b.points, points[b.ball].points);
        // The stop and special codes are digit characters, so subtracting '0' gives the number the
        // pitch name is looked up with.
        EXPECT_EQ(b.pitchName,
                  core::PitchName({static_cast<std::int16_t>(speed),
                                   static_cast<std::int16_t>(record.stopCode[b.ball] - '0'),
                                   static_cast<std::int16_t>(record.specialCode[b.ball] - '0')}));
        EXPECT_EQ(b.serious, speed >= 10);
        // The tenth ball is classified with its own flag, so equal points may fall in a different
        // class there.
        EXPECT_EQ(b.pointClass, core::ClassifyPoints(b.points, b.ball == 10));
        total += b.points;
    }
    // The per-ball points must add up to the game's final score.
    EXPECT_EQ(total, record.finalScore);

    // The colours of the ranking window's legend, in its order.
    const std::pair<core::PointClass, const char*> colours[] = {{core::PointClass::HomeRun, "c-homerun"},
                                                                {core::PointClass::StrongHit, "c-strong"},
                                                                {core::PointClass::Hit, "c-hit"},
                                                                {core::PointClass::WeakHit, "c-weak"},
                                                                {core::PointClass::Miss, "c-miss"}};
    const std::string html = GamePageHtml(game);
    for (const BallLine& b : balls) {
        // Every point class has an entry in the colour table, so the iterator found is always
        // dereferenceable here.
        const auto colour = std::find_if(std::begin(colours), std::end(colours),
                                         [&b](const auto& c) { return c.first == b.pointClass; });
        // Exact row markup: ball number, points cell carrying its colour class, and the pitch name
        // cell with the serious class only for serious balls.
        EXPECT_TRUE(has(html, "<tr><td class=\"n\">" + std::to_string(b.ball) + "</td><td class=\"p " +
                                  colour->second + "\">" + std::to_string(b.points) + "点</td><td" +
                                  (b.serious ? " class=\"serious\"" : "") + ">" + b.pitchName + "</td></tr>"))
            << b.ball;
    }
    EXPECT_TRUE(has(html, "レベル10 3位"));
    EXPECT_TRUE(has(html, "登録数 250 件"));
    EXPECT_TRUE(has(html, std::to_string(record.finalScore) + "点"));
    EXPECT_TRUE(has(html, "&lt;i&gt;打者&lt;/i&gt;"));
    EXPECT_TRUE(has(html, "a&amp;b"));
    // The replay link uses the replay address, its own content type and a download name of level
    // 10 and game 12.
    EXPECT_TRUE(has(
        html, "href=\"game12.rpy\" type=\"application/x-zephron-replay\" download=\"zephron_lv10_12.rpy\""));
    EXPECT_TRUE(has(html, "href=\"player4.html\""));
    EXPECT_TRUE(has(html, "href=\"zprlevx.html\""));
    // Every legend caption is on the page even if no ball of that class was thrown.
    for (const char* caption : {"ホームラン", "強打", "ヒット", "ヘボピー", "空振り・見逃し"})
        EXPECT_TRUE(has(html, caption)) << caption;
}

TEST(GamePage, AReplayThatFailsTheCheckShowsNoBalls) {
    const auto games = PlayGames(2, 1, "abc123", 5);
    ASSERT_EQ(games.size(), 1u);
    core::ReplayRecord raised = games[0];
    // Raising the final score by one makes it disagree with the recomputed balls; the cast keeps
    // the record's 16-bit score field type.
    raised.finalScore = static_cast<std::int16_t>(raised.finalScore + 1);
    // A replay that fails recomputation, 100 bytes of '1', and no bytes at all must each give no
    // balls and the notice instead of a table.
    for (const core::Bytes& bytes :
         {core::EncodeReplayRecord(raised), core::Bytes(100, '1'), core::Bytes()}) {
        EXPECT_TRUE(BallsOfReplay(bytes).empty());
        RankedGame game;
        game.entry = entry(1, 1, 10, "x", 2);
        game.replay = bytes;
        EXPECT_TRUE(has(GamePageHtml(game), "この記録の配球は表示できません"));
    }
}

TEST(PlayerPage, ListsThePlayersGamesAcrossLevelsWithLinksAndTheLatestName) {
    const std::vector<RankedEntry> games = {entry(30, 1, 500, "最新<名>", 10, 3),
                                            entry(3, 12, 420, "昔の名", 1, 3),
                                            entry(8, 40, 120, "昔の名", 6, 3)};
    // Rows are passed in the order to show, best score first, whatever their levels.
    const std::string html = PlayerPageHtml(games);
    // The heading takes the first row's name and escapes it like any other name.
    EXPECT_TRUE(has(html, "<h1>最新&lt;名&gt; の記録</h1>"));
    EXPECT_TRUE(has(html, "記録 <strong>3</strong> 件"));
    for (const RankedEntry& e : games) {
        EXPECT_TRUE(
            has(html, "<a href=\"" + GamePageName(e.id) + "\">" + std::to_string(e.score) + "点</a>"));
        EXPECT_TRUE(
            has(html, "<a href=\"" + RankingPageName(e.level) + "\">" + std::to_string(e.level) + "</a>"));
    }
    // "game30.html" does not contain "game3.html", so these searches find each link itself and
    // check the row order.
    EXPECT_LT(html.find("game30.html"), html.find("game3.html"));
    EXPECT_LT(html.find("game3.html"), html.find("game8.html"));
}

// The store behind the pages, each store, filled with real games of players on several levels.
class StoredPages : public ::testing::TestWithParam<StoreKind> {
  protected:
    // OpenTestStore reports through `skip` a store that cannot be used here; GTEST_SKIP then ends
    // SetUp and the test is skipped rather than failed.
    void SetUp() override {
        std::string skip;
        store_ = OpenTestStore(GetParam(), root.file("ranking.sqlite"), connection_, skip);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        ASSERT_TRUE(store_);
    }
    // Adds `record` under `userId` with the score `score` shown on the pages (the store does
    // not look at the replay); returns its number.
    int add(const std::string& userId, const core::ReplayRecord& record, int score, const std::string& name) {
        // The level is read from the record's level code; the serial rises from 1001 with each
        // add.
        RankingSubmission s;
        s.userId = userId;
        s.level = core::LevelFromCode(record.levelCode);
        s.serial = ++serial_;
        s.score = score;
        s.name = name;
        s.message = "ひとこと";
        s.gameDate = record.gameDate;
        s.replay = core::EncodeReplayRecord(record);
        // Only the key is taken from the restamped copy; the stored replay bytes are still those
        // of `record`.
        core::ReplayRecord distinct = record;
        distinct.authorStamp = serial_;  // the same played game may stand for several here
        s.gameKey = GameKeyOf(distinct);
        const StoreResult r = store_->add(s);
        // Every add in these tests must be accepted; the returned id is the game's number on the
        // pages.
        EXPECT_EQ(r.outcome, StoreOutcome::Added);
        return r.id;
    }

    // The site's answer to a GET of "zephron/<name>".
    WebAnswer get(const std::string& name) {
        // The site is given a list holding one folder under the temp root, the store, the method,
        // the path below "/zephron/" and an empty body.
        return AnswerWebRequest({root.file("rpyin")}, *store_, "GET", "/zephron/" + name, "");
    }

    zephron::testing::TempFolder root;
    std::unique_ptr<RankingStore> store_;
    std::string connection_;
    // Incremented before use, so the first serial is 1001.
    int serial_ = 1000;
};

TEST_P(StoredPages, LevelPagesRankAcrossTheirBoundaryAndStopAtTheLastGame) {
    const auto games = PlayGames(1, 1, "aaa111", 3);
    ASSERT_EQ(games.size(), 1u);
    // 103 games: places 99-102 share a score across the page boundary.
    for (int i = 0; i < 103; ++i) {
        // Scores 1000 down to 903 for places 1-98, then four games at 500 sharing place 99 across
        // rows 99-102, and one at 100 in place 103.
        const int score = i < 98 ? 1000 - i : (i < 102 ? 500 : 100);
        // Games alternate between two users.
        add(i % 2 ? "aaa111" : "bbb222", games[0], score, "選手" + std::to_string(i));
    }
    // Arguments are level, row offset and row limit; `entries` is the level's total, the same on
    // each page.
    const auto firstPage = store_->levelPage(1, 0, kRowsPerPage);
    const auto secondPage = store_->levelPage(1, kRowsPerPage, kRowsPerPage);
    ASSERT_TRUE(firstPage && secondPage);
    EXPECT_EQ(firstPage->entries, 103);
    EXPECT_EQ(secondPage->entries, 103);
    const auto& first = firstPage->rows;
    const auto& second = secondPage->rows;
    ASSERT_EQ(first.size(), 100u);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(first[97].rank, 98);
    EXPECT_EQ(first[98].rank, 99);
    EXPECT_EQ(first[99].rank, 99);
    EXPECT_EQ(second[0].rank, 99);
    EXPECT_EQ(second[1].rank, 99);
    EXPECT_EQ(second[2].rank, 103);
    EXPECT_EQ(second[2].score, 100);
    // Ties keep the earlier game above.
    EXPECT_LT(first[98].id, first[99].id);
    EXPECT_LT(first[99].id, second[0].id);
    EXPECT_EQ(store_->best(1, kRowsPerPage)->rows.size(), 100u);
    // An offset past the last game still answers, with no rows and the full total, unlike the web
    // page past the end, which gives 404.
    const auto past = store_->levelPage(1, 200, kRowsPerPage);
    ASSERT_TRUE(past.has_value());
    EXPECT_TRUE(past->rows.empty());
    EXPECT_EQ(past->entries, 103);

    struct Case {
        const char* name;
        int status;
        const char* part;
    };
    // With 103 games page 3 does not exist, an empty level still has page 1 with the notice but no
    // page 2, and a huge page number gives 404.
    const Case cases[] = {{"zprlev1.html", 200, "（1～100件目）"},
                          {"zprlev1-2.html", 200, "（101～103件目）"},
                          {"zprlev1-3.html", 404, "ページが見つかりません"},
                          {"zprlev2.html", 200, "まだ登録がありません"},
                          {"zprlev2-2.html", 404, "ページが見つかりません"},
                          {"nothing.html", 404, "ページが見つかりません"},
                          // A page number whose first row would be past what an offset holds.
                          {"zprlev1-999999999.html", 404, "ページが見つかりません"}};
    for (const Case& c : cases) {
        const WebAnswer answer = get(c.name);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_TRUE(has(answer.body, c.part)) << c.name;
        // 404 answers are HTML pages with the same content type as the found ones.
        EXPECT_EQ(answer.contentType, "text/html; charset=UTF-8");
    }
}

TEST_P(StoredPages, AGameItsReplayAndItsPlayerAcrossLevelsComeFromTheStore) {
    // One user plays two level-2 games and one level-9 game; another user submits the second
    // level-2 game too, kept apart by the restamping in add.
    const auto low = PlayGames(2, 2, "ply001", 7);
    const auto high = PlayGames(9, 1, "ply001", 8);
    ASSERT_EQ(low.size(), 2u);
    ASSERT_EQ(high.size(), 1u);
    const int a = add("ply001", low[0], 300, "一");
    const int other = add("zzz999", low[1], 400, "他人");
    const int b = add("ply001", high[0], 350, "二");
    const int c = add("ply001", low[1], 200, "三");

    // Game b is alone at level 9, so rank 1 of 1; its player key is a, the player's first game.
    const auto game = store_->game(b);
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->replay, core::EncodeReplayRecord(high[0]));
    EXPECT_EQ(game->entry.level, 9);
    EXPECT_EQ(game->entry.rank, 1);
    EXPECT_EQ(game->entries, 1);
    EXPECT_EQ(game->entry.playerKey, a);
    EXPECT_EQ(store_->game(a)->entry.rank, 2) << "behind the other player's 400 at level 2";
    // c was added last, so c+1 names no stored game.
    EXPECT_FALSE(store_->game(c + 1).has_value());

    // Best first across the levels; only the player's first game is the page's key.
    const auto mine = store_->playerGames(a).value();
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[0].id, b);
    EXPECT_EQ(mine[1].id, a);
    EXPECT_EQ(mine[2].id, c);
    for (const RankedEntry& e : mine)
        EXPECT_EQ(e.playerKey, a);
    // Only the key game opens a player's list; another of the player's games gives an empty list,
    // not an error.
    EXPECT_TRUE(store_->playerGames(b).value().empty());
    EXPECT_TRUE(store_->playerGames(c + 1).value().empty());
    EXPECT_EQ(store_->playerGames(other).value().size(), 1u);

    // The replay answer carries the replay bytes themselves with a download name of level and game
    // number, and the CGI header turns that name into an attachment line ending in CRLF.
    const WebAnswer replay = get(ReplayAddress(b));
    EXPECT_EQ(replay.status, 200);
    EXPECT_EQ(replay.contentType, "application/x-zephron-replay");
    EXPECT_EQ(replay.downloadName, "zephron_lv9_" + std::to_string(b) + ".rpy");
    EXPECT_EQ(replay.body, ReplayBytes(high[0]));
    EXPECT_TRUE(has(CgiHeader(replay), "Content-Disposition: attachment; filename=\"zephron_lv9_" +
                                           std::to_string(b) + ".rpy\"\r\n"));

    const WebAnswer player = get(PlayerPageName(a));
    EXPECT_EQ(player.status, 200);
    // The heading shows the name of c, the player's last added game, although c is last in the
    // score order.
    EXPECT_TRUE(has(player.body, "三 の記録"));
    EXPECT_FALSE(has(player.body, "ply001")) << "user IDs are not published";
    EXPECT_FALSE(has(player.body, "他人"));
    const WebAnswer page = get(GamePageName(b));
    EXPECT_EQ(page.status, 200);
    EXPECT_FALSE(has(page.body, "ply001"));
    EXPECT_TRUE(has(page.body, "href=\"" + PlayerPageName(a) + "\""));

    // A game or replay that does not exist and a player page for a non-key game all answer 404 as
    // HTML.
    for (const std::string& missing : {GamePageName(c + 1), ReplayAddress(c + 1), PlayerPageName(b)}) {
        const WebAnswer answer = get(missing);
        EXPECT_EQ(answer.status, 404) << missing;
        EXPECT_EQ(answer.contentType, "text/html; charset=UTF-8") << missing;
    }
}

// Runs each StoredPages test once for each store kind StoresToTest lists, named by StoreName.
INSTANTIATE_TEST_SUITE_P(Stores, StoredPages, ::testing::ValuesIn(StoresToTest()), StoreName);

}  // namespace
