// The intake on its own, without servers: a real game accepted and published, and every kind of
// hostile upload or query refused with the ranking, its page and every other file unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "html_page.h"
#include "intake.h"
#include "notice_counts.h"
#include "played_games.h"
#include "postgres_ranking_store.h"
#include "sqlite_ranking_store.h"
#include "submission_query.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "test_stores.h"
#include "web_routes.h"

using namespace zephron;
using namespace zephron::server;
using namespace zephron::server::test;
namespace fs = std::filesystem;

namespace {

// Six characters long; the query cases below refuse five and seven, so any other user ID used here
// must also have six.
constexpr const char* kUser = "abc123";

// One upload as the game sends it: the query's parts and the two files.
struct Upload {
    // Every field is plain data, so a case can change any one of them and leave the others valid.
    std::string userId = kUser;
    std::string levelText;
    int serial = 4321;
    std::string replay;
    std::string summary;
    // Lists the three keys in this order with nothing else; the query cases show that any extra,
    // repeated or trailing part is refused.
    std::string query() const {
        return "userid=" + userId + "&level=" + levelText + "&serial=" + std::to_string(serial);
    }
    // The name both upload files share. With levelText "5" and serial 4321 it is abc123_5_4321, so
    // changing levelText or serial also renames the files that put writes.
    std::string base() const { return userId + "_" + levelText + "_" + std::to_string(serial); }
};

// Every case runs against each store: the embedded SQLite file and a real PostgreSQL server.
class IntakeTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // The uploads folder is made before the store opens, because every case writes into it.
    void SetUp() override {
        fs::create_directories(uploads());
        // OpenTestStore fills this with a reason when the store kind cannot be used here; the case
        // is then skipped, not failed.
        std::string skip;
        // connection_ is passed in and keeps the database the store uses, so the two-host case can
        // open a second connection to the same ranking.
        store_ = OpenTestStore(GetParam(), root.file("ranking.sqlite"), connection_, skip);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        ASSERT_TRUE(store_);
    }
    std::string uploads() const { return root.file("rpyin"); }
    IntakeFolders folders() const { return {uploads()}; }

    // The summary is built from the same user, level, score, serial and date as the replay, so an
    // unchanged upload is accepted; the message is always the same text.
    Upload uploadOf(const core::ReplayRecord& game, const std::string& name = "テスト", int serial = 4321) {
        Upload u;
        u.levelText = LevelTextOf(game);
        u.serial = serial;
        u.replay = ReplayBytes(game);
        u.summary = SummaryFor(kUser, u.levelText, game.finalScore, serial, name, game.gameDate, "よろしく");
        return u;
    }
    // Writes the replay and the summary as base.RPY and base.DAT, in binary so every byte reaches
    // the intake unchanged.
    void put(const Upload& u) {
        std::ofstream(uploads() + "/" + u.base() + ".RPY", std::ios::binary) << u.replay;
        std::ofstream(uploads() + "/" + u.base() + ".DAT", std::ios::binary) << u.summary;
    }
    // The files go in before the intake runs, since it reads them under the name the query gives.
    IntakeAnswer send(const Upload& u) {
        put(u);
        return RunIntake(folders(), *store_, u.query());
    }
    // The level's page as the web server has it made at this moment.
    std::string page(int level) const {
        const WebAnswer answer =
            AnswerWebRequest(folders(), *store_, "GET", "/zephron/" + RankingPageName(level), "");
        EXPECT_EQ(answer.status, 200);
        return answer.body;
    }
    // Gives -1 when the store fails, so a count check fails instead of reading an empty optional.
    int entries(int level) {
        const auto list = store_->best(level, kPublishedRows);
        EXPECT_TRUE(list.has_value());
        return list ? list->entries : -1;
    }

    zephron::testing::TempFolder root;
    std::unique_ptr<RankingStore> store_;
    std::string connection_;  // the PostgreSQL database of the case
};

// The game list is checked to hold three games, all judged against level 3's page and count.
TEST_P(IntakeTest, ARealGameIsAcceptedRankedAndPublishedAndItsUploadsRemoved) {
    const auto games = PlayGames(3, 3, kUser, 11);
    ASSERT_EQ(games.size(), 3u);
    const IntakeAnswer answer = send(uploadOf(games[0], "一番手"));
    ASSERT_EQ(answer.refusal, Refusal::None) << RefusalText(answer.refusal);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.rank, 1);
    EXPECT_NE(answer.html.find("ランキングに登録しました"), std::string::npos);
    EXPECT_NE(answer.html.find("1 位"), std::string::npos);
    EXPECT_NE(page(3).find("一番手"), std::string::npos);
    EXPECT_NE(page(3).find("よろしく"), std::string::npos);
    EXPECT_EQ(page(3).find("abc123"), std::string::npos) << "user IDs are not published";
    // Accepting a game also removes both of its upload files.
    EXPECT_TRUE(fs::is_empty(uploads()));

    // Ranks follow the scores; the page lists the games best first.
    send(uploadOf(games[1], "二番手", 5000));
    send(uploadOf(games[2], "三番手", 6000));
    ASSERT_EQ(entries(3), 3);
    // Takes up to ten rows; with three entries all three come back, and each score must be at
    // least the next one.
    const auto best = store_->best(3, 10).value().rows;
    for (std::size_t i = 1; i < best.size(); ++i)
        EXPECT_GE(best[i - 1].score, best[i].score);
    const std::string html = page(3);
    // The best game's name comes before the third row's name in the page text.
    EXPECT_LT(html.find(best[0].name), html.find(best[2].name));
}

TEST_P(IntakeTest, NamesAreEscapedOnThePage) {
    const auto games = PlayGames(1, 1, kUser, 3);
    // Markup and an ampersand in the name must reach the page only in escaped form.
    ASSERT_EQ(send(uploadOf(games[0], "<b>&x</b>")).refusal, Refusal::None);
    EXPECT_NE(page(1).find("&lt;b&gt;&amp;x&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(page(1).find("<b>&x"), std::string::npos);
}

TEST_P(IntakeTest, ASerialUsedAgainOrTheSameGameSentAgainIsRefused) {
    const auto games = PlayGames(2, 2, kUser, 5);
    // Serial 1111 is now used by this user at level 2.
    ASSERT_EQ(send(uploadOf(games[0], "A", 1111)).refusal, Refusal::None);
    // Another game under a serial this user already used at this level.
    EXPECT_EQ(send(uploadOf(games[1], "B", 1111)).refusal, Refusal::SerialUsed);
    // The same game under a new serial, also with another name in the record and other bytes in
    // the unused ball 0.
    EXPECT_EQ(send(uploadOf(games[0], "A", 2222)).refusal, Refusal::SameGame);
    // The copy keeps every ball from 1 to 10 and changes only the name and ball 0, so the intake's
    // sameness test must ignore those fields.
    core::ReplayRecord renamed = games[0];
    renamed.playerName = "OTHER     ";
    renamed.swingMark[0] = 77;
    renamed.speedCode[0] = 'Q';
    EXPECT_EQ(send(uploadOf(renamed, "別名", 3333)).refusal, Refusal::SameGame);
    // Only the first game counts; none of the three refusals added a row.
    EXPECT_EQ(entries(2), 1);
    EXPECT_EQ(page(2).find("別名"), std::string::npos);
    // Whatever was refused, its uploads are gone at once, not left for the hourly sweep.
    EXPECT_TRUE(fs::is_empty(uploads()));
}

TEST_P(IntakeTest, AReloadOfTheAnswerShowsTheSameGameWhereItStandsNow) {
    const auto games = PlayGames(7, 2, kUser, 9);
    ASSERT_EQ(games.size(), 2u);
    const Upload first = uploadOf(games[0], "最初", 1200);
    ASSERT_EQ(send(first).refusal, Refusal::None);
    // A better game comes in between: the reload tells the first game's rank as it is now.
    const Upload better = uploadOf(games[1], "次", 1300);
    ASSERT_EQ(send(better).refusal, Refusal::None);
    // The first game's current place, looked up by user, level and serial; with the better game
    // in, the level holds two entries.
    const auto standing = store_->standing(kUser, 7, 1200);
    ASSERT_TRUE(standing.has_value());
    EXPECT_EQ(standing->entries, 2);

    // The same query is sent again with no files in the folder; the intake finds the stored game
    // and answers with its current rank instead of refusing.
    const IntakeAnswer reload = RunIntake(folders(), *store_, first.query());
    EXPECT_EQ(reload.refusal, Refusal::None);
    EXPECT_EQ(reload.status, 200);
    EXPECT_TRUE(reload.registeredBefore);
    EXPECT_EQ(reload.rank, standing->rank);
    EXPECT_NE(reload.html.find("ランキングに登録済みです"), std::string::npos);
    EXPECT_NE(reload.html.find(std::to_string(games[0].finalScore) + " 点"), std::string::npos);
    EXPECT_EQ(reload.html.find("class=\"refused\""), std::string::npos);
    EXPECT_EQ(entries(7), 2);
    // A serial this user never sent has no standing.
    EXPECT_FALSE(store_->standing(kUser, 7, 1400).has_value());
}

// Two intake hosts, each with its own upload folder and its own connection to one ranking,
// taking submissions at the same moment: every game lands once and both see all of them.
TEST_P(IntakeTest, TwoIntakeHostsShareOneRanking) {
    // Each host takes twelve games, 24 in all, at level 8.
    constexpr int kPerHost = 12;
    const auto games = PlayGames(8, 2 * kPerHost, kUser, 77);
    ASSERT_EQ(games.size(), static_cast<std::size_t>(2 * kPerHost));
    // The second store opens the same SQLite file or the same PostgreSQL database, so the two
    // hosts share one ranking through separate connections.
    std::unique_ptr<RankingStore> secondStore =
        GetParam() == StoreKind::Sqlite
            ? std::unique_ptr<RankingStore>(std::make_unique<SqliteRankingStore>(root.file("ranking.sqlite")))
            : std::unique_ptr<RankingStore>(std::make_unique<PostgresRankingStore>(connection_));
    const std::string otherUploads = root.file("rpyin2");
    fs::create_directories(otherUploads);
    struct Host {
        RankingStore* store;
        std::string uploads;
    };
    const Host hosts[2] = {{store_.get(), uploads()}, {secondStore.get(), otherUploads}};
    std::vector<Upload> sent;
    // Even-numbered games go to the first host's folder and odd ones to the second's, with serials
    // 2000 to 2023, so no two uploads share a name.
    for (int i = 0; i < 2 * kPerHost; ++i) {
        sent.push_back(uploadOf(games[i], "客" + std::to_string(i), 2000 + i));
        const Upload& u = sent.back();
        const std::string& folder = hosts[i % 2].uploads;
        std::ofstream(folder + "/" + u.base() + ".RPY", std::ios::binary) << u.replay;
        std::ofstream(folder + "/" + u.base() + ".DAT", std::ios::binary) << u.summary;
    }
    // Starting every slot at Unavailable makes a game that no thread ran show as a failure.
    std::vector<Refusal> answers(sent.size(), Refusal::Unavailable);
    std::vector<std::thread> threads;
    for (int h = 0; h < 2; ++h) {
        // Thread h runs the games whose index leaves remainder h, the same ones whose files went
        // into its host's folder; each thread writes only its own slots of answers.
        threads.emplace_back([&, h] {
            for (std::size_t i = static_cast<std::size_t>(h); i < sent.size(); i += 2)
                answers[i] = RunIntake({hosts[h].uploads}, *hosts[h].store, sent[i].query()).refusal;
        });
    }
    for (auto& t : threads)
        t.join();
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(answers[i], Refusal::None) << "game " << i << ": " << RefusalText(answers[i]);
    // Both connections must see all 24 games, both in the count and in the rows returned.
    for (const Host& host : hosts) {
        const auto list = host.store->best(8, kPublishedRows);
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->entries, 2 * kPerHost);
        EXPECT_EQ(list->rows.size(), static_cast<std::size_t>(2 * kPerHost));
    }
    // The page made through the second host lists a game the first host took.
    const std::string html =
        AnswerWebRequest({otherUploads}, *secondStore, "GET", "/zephron/zprlev8.html", "").body;
    // Game 0 went to the first host, so finding it proves the second host reads what the first one
    // stored.
    EXPECT_NE(html.find("客0"), std::string::npos);
    EXPECT_NE(html.find("登録数 " + std::to_string(2 * kPerHost) + " 件"), std::string::npos);
}

// Each case changes a valid upload; every one must be refused with its reason and leave the
// ranking and the pages as they were.
struct HostileCase {
    // The case's label, shown by SCOPED_TRACE when a check fails.
    const char* what;
    // Gets the valid upload and the game it came from, so a change can rebuild the replay or the
    // summary from that game.
    std::function<void(Upload&, const core::ReplayRecord&)> change;
    Refusal expected;
};

// The game with every ball left alone, its stored score and stamp kept.
core::ReplayRecord leftAlone(core::ReplayRecord r) {
    // Balls 1 to 10 lose their swings while ball 0, the stored score and the stamp stay, so the
    // replay claims a score its balls no longer give.
    for (int i = 1; i <= 10; ++i)
        r.swingMark[i] = -1;
    return r;
}

// Adds the points that RecomputeBalls gives for balls 1 to 10; ball 0 is left out, as in the
// sameness case above.
int pointsOf(const core::ReplayRecord& r) {
    int total = 0;
    const auto balls = core::RecomputeBalls(r);
    for (int i = 1; i <= 10; ++i)
        total += balls[i].points;
    return total;
}

// The stamp is computed again from the given user, the new score and the game date, so a changed
// score with the right user fails only on the balls, while another user or an empty one fails on
// the stamp.
std::string withScore(core::ReplayRecord r, int score, const std::string& stampUser) {
    r.finalScore = static_cast<std::int16_t>(score);
    r.authorStamp = core::UserStamp(stampUser, r.finalScore, r.gameDate);
    return ReplayBytes(r);
}

TEST_P(IntakeTest, HostileUploadsAndQueriesAreRefusedAndChangeNothing) {
    // Two games at level 4: the first is the one every case changes, the second is stored first.
    const auto games = PlayGames(4, 2, kUser, 21);
    ASSERT_EQ(games.size(), 2u);
    // Unless removing the swings changes the points, the tampered-swing case would send a valid
    // replay.
    ASSERT_NE(pointsOf(leftAlone(games[0])), games[0].finalScore) << "the swing edit must change the score";
    // A game already in the ranking, so each case must leave a page with content and one entry
    // unchanged.
    ASSERT_EQ(send(uploadOf(games[1], "先客", 9999)).refusal, Refusal::None);
    // A file outside the uploads folder; it must still hold its text after every case.
    const std::string outside = root.file("outside.txt");
    std::ofstream(outside) << "keep me";

    const std::vector<HostileCase> cases = {
        {"tampered score (balls add up to less)",
         [](Upload& u, const core::ReplayRecord& g) {
             // The replay's score is raised by 10 and stamped with the right user, so only the sum
             // of the balls can give the game away.
             u.replay = withScore(g, g.finalScore + 10, kUser);
             // The summary carries the same raised score, so the refusal cannot come from the
             // summary disagreeing.
             u.summary = SummaryFor(kUser, u.levelText, g.finalScore + 10, u.serial, "ズル", g.gameDate, "");
         },
         Refusal::ScoreMismatch},
        {"tampered swing",
         [](Upload& u, const core::ReplayRecord& g) { u.replay = ReplayBytes(leftAlone(g)); },
         Refusal::ScoreMismatch},
        {"foreign user stamp",
         [](Upload& u, const core::ReplayRecord& g) { u.replay = withScore(g, g.finalScore, "zzz999"); },
         Refusal::StampMismatch},
        {"no user stamp",
         [](Upload& u, const core::ReplayRecord& g) { u.replay = withScore(g, g.finalScore, ""); },
         Refusal::StampMismatch},
        {"replay of another level",
         [](Upload& u, const core::ReplayRecord& g) {
             // The query, the file names and the summary all say level 5; only the replay itself
             // holds level 4.
             u.levelText = "5";
             u.summary = SummaryFor(kUser, "5", g.finalScore, u.serial, "ズル", g.gameDate, "");
         },
         Refusal::LevelMismatch},
        {"level code out of range", [](Upload& u, const core::ReplayRecord&) { u.replay[12] = 'Z'; },
         Refusal::ReplayInvalid},
        {"replay one byte too long", [](Upload& u, const core::ReplayRecord&) { u.replay += '\0'; },
         Refusal::ReplaySize},
        {"replay cut short", [](Upload& u, const core::ReplayRecord&) { u.replay.resize(200); },
         Refusal::ReplaySize},
        {"replay of 516 bytes (with a pitcher)",
         [](Upload& u, const core::ReplayRecord&) { u.replay += std::string(258, ' '); },
         Refusal::ReplaySize},
        {"empty replay", [](Upload& u, const core::ReplayRecord&) { u.replay.clear(); }, Refusal::ReplaySize},
        {"huge summary", [](Upload& u, const core::ReplayRecord&) { u.summary += std::string(100000, 'a'); },
         Refusal::SummaryFormat},
        {"summary with a second line", [](Upload& u, const core::ReplayRecord&) { u.summary += u.summary; },
         Refusal::SummaryFormat},
        {"summary without quotes",
         [](Upload& u, const core::ReplayRecord&) { u.summary = u.summary.substr(1); },
         Refusal::SummaryFormat},
        {"summary with a field too many",
         [](Upload& u, const core::ReplayRecord& g) {
             // A comma inside the message splits it into one more field.
             u.summary = SummaryFor(kUser, u.levelText, g.finalScore, u.serial, "名前", g.gameDate, "a,b");
         },
         Refusal::SummaryFormat},
        {"summary score not a number",
         [](Upload& u, const core::ReplayRecord& g) {
             // Built by hand in the summary's field order: quote, user, level, score, serial,
             // name, date, message, closing quote, CRLF; the score field is written in exponent
             // form.
             u.summary = "\"," + std::string(kUser) + "," + u.levelText + ",1e3," + std::to_string(u.serial) +
                         ",n," + DateText(g.gameDate) + ",m,\"\r\n";
         },
         Refusal::SummaryFormat},
        {"summary date not a date",
         [](Upload& u, const core::ReplayRecord& g) {
             // Every field is valid except the date, which has a valid shape but names a day that
             // does not exist.
             u.summary = "\"," + std::string(kUser) + "," + u.levelText + "," + std::to_string(g.finalScore) +
                         "," + std::to_string(u.serial) + ",n,2024/02/30,m,\"\r\n";
         },
         Refusal::SummaryFormat},
        {"name not Shift-JIS",
         [](Upload& u, const core::ReplayRecord& g) {
             // With an empty name the first two adjacent commas mark the name field, so inserting
             // after the first comma puts the bytes inside the name.
             u.summary = SummaryFor(kUser, u.levelText, g.finalScore, u.serial, "", g.gameDate, "");
             u.summary.insert(u.summary.find(",,") + 1, "\xFF\xFE");
         },
         Refusal::SummaryText},
        {"name ends inside a double-byte character",
         [](Upload& u, const core::ReplayRecord& g) {
             u.summary = SummaryFor(kUser, u.levelText, g.finalScore, u.serial, "", g.gameDate, "");
             // The name's last byte starts a double-byte character and no second byte follows.
             u.summary.insert(u.summary.find(",,") + 1, "ab\x82");
         },
         Refusal::SummaryText},
        {"message with a control character",
         [](Upload& u, const core::ReplayRecord& g) {
             // A tab in the message; the expected refusal is about the text, not the format.
             u.summary = SummaryFor(kUser, u.levelText, g.finalScore, u.serial, "n", g.gameDate, "a\tb");
         },
         Refusal::SummaryText},
        {"name of 11 bytes",
         [](Upload& u, const core::ReplayRecord& g) {
             // Labelled 11 bytes: one byte more than the name allows.
             u.summary =
                 SummaryFor(kUser, u.levelText, g.finalScore, u.serial, "あいうえおa", g.gameDate, "");
         },
         Refusal::NameTooLong},
        {"message of 41 bytes",
         [](Upload& u, const core::ReplayRecord& g) {
             // One byte more than the message allows.
             u.summary = SummaryFor(kUser, u.levelText, g.finalScore, u.serial, "n", g.gameDate,
                                    std::string(41, 'm'));
         },
         Refusal::MessageTooLong},
        {"summary score differs",
         [](Upload& u, const core::ReplayRecord& g) {
             // Only the summary's score is off by one; the replay stays valid.
             u.summary = SummaryFor(kUser, u.levelText, g.finalScore + 1, u.serial, "n", g.gameDate, "");
         },
         Refusal::SummaryDisagrees},
        {"summary date differs",
         [](Upload& u, const core::ReplayRecord& g) {
             // The summary's date is one unit earlier than the replay's.
             u.summary = SummaryFor(kUser, u.levelText, g.finalScore, u.serial, "n", g.gameDate - 1, "");
         },
         Refusal::SummaryDisagrees},
        {"summary of another serial",
         [](Upload& u, const core::ReplayRecord& g) {
             // Serial 1000 passes the query rules (1000 to 9999) yet differs from the query's
             // 4321.
             u.summary = SummaryFor(kUser, u.levelText, g.finalScore, 1000, "n", g.gameDate, "");
         },
         Refusal::SummaryDisagrees},
        {"summary of another user",
         [](Upload& u, const core::ReplayRecord& g) {
             // Only the summary's user differs; the query and the stamp still name abc123.
             u.summary = SummaryFor("zzz999", u.levelText, g.finalScore, u.serial, "n", g.gameDate, "");
         },
         Refusal::SummaryDisagrees},
    };

    // Taken once before the loop, so each case is compared with the page as it stood with only the
    // stored game.
    const std::string pageBefore = page(4);
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh valid upload with the default name and serial 4321.
        Upload u = uploadOf(games[0]);
        c.change(u, games[0]);
        const IntakeAnswer answer = send(u);
        EXPECT_EQ(answer.refusal, c.expected) << RefusalText(answer.refusal);
        EXPECT_NE(answer.status, 200);
        // The answer page must show the reason's text.
        EXPECT_NE(answer.html.find(RefusalText(answer.refusal)), std::string::npos);
        EXPECT_EQ(entries(4), 1);
        EXPECT_EQ(page(4), pageBefore);
        // Whatever was looked at is gone; nothing else appeared.
        EXPECT_TRUE(fs::is_empty(uploads()));
        for (const auto& f : fs::directory_iterator(uploads()))
            fs::remove(f.path());
    }
    // No case reached outside the uploads folder.
    EXPECT_EQ(zephron::testing::readTextFile(outside), "keep me");
}

TEST_P(IntakeTest, QueriesOtherThanTheThreeKeysAreRefusedBeforeAnyFileIsOpened) {
    const auto games = PlayGames(1, 1, kUser, 8);
    Upload u = uploadOf(games[0]);
    // A valid upload sits under the name the accepted query would use; every refused query must
    // leave it alone.
    put(u);  // a valid upload waits in the folder and must stay untouched
    // Every refusal here must give status 400, and the last case's serial followed by 300 zeros is
    // refused as a bad query, not a bad serial.
    const struct {
        std::string query;
        Refusal expected;
    } cases[] = {
        {"", Refusal::BadQuery},
        {"userid=abc123&level=1", Refusal::BadQuery},
        {"userid=abc123&level=1&serial=4321&x=1", Refusal::BadQuery},
        {"userid=abc123&userid=abc123&level=1&serial=4321", Refusal::BadQuery},
        {"userid=abc123&level=1&serial=4321&", Refusal::BadQuery},
        {"USERID=abc123&level=1&serial=4321", Refusal::BadQuery},
        {"userid=abc12&level=1&serial=4321", Refusal::BadUserId},
        {"userid=abc1234&level=1&serial=4321", Refusal::BadUserId},
        {"userid=../../&level=1&serial=4321", Refusal::BadUserId},
        {"userid=ab%2F23&level=1&serial=4321", Refusal::BadUserId},
        {"userid=abc%00&level=1&serial=4321", Refusal::BadUserId},
        {"userid=\xe3\x81\x82\x61\x62&level=1&serial=4321", Refusal::BadUserId},
        {"userid=abc123&level=0&serial=4321", Refusal::BadLevel},
        {"userid=abc123&level=01&serial=4321", Refusal::BadLevel},
        {"userid=abc123&level=11&serial=4321", Refusal::BadLevel},
        {"userid=abc123&level=X&serial=4321", Refusal::BadLevel},
        {"userid=abc123&level=1&serial=999", Refusal::BadSerial},
        {"userid=abc123&level=1&serial=10000", Refusal::BadSerial},
        {"userid=abc123&level=1&serial=0999", Refusal::BadSerial},
        {"userid=abc123&level=1&serial=+432", Refusal::BadSerial},
        {"userid=abc123&level=1&serial=4321" + std::string(300, '0'), Refusal::BadQuery},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const IntakeAnswer answer = RunIntake(folders(), *store_, c.query);
        EXPECT_EQ(answer.refusal, c.expected) << RefusalText(answer.refusal);
        EXPECT_EQ(answer.status, 400);
    }
    // The valid upload was never taken while the bad queries ran.
    EXPECT_EQ(entries(1), 0);
    EXPECT_TRUE(fs::exists(uploads() + "/" + u.base() + ".RPY"));
    // After all the refusals the untouched upload is still accepted.
    EXPECT_EQ(RunIntake(folders(), *store_, u.query()).refusal, Refusal::None);
}

TEST_P(IntakeTest, UploadsThatAreNotPlainFilesAreNotFollowed) {
    const auto games = PlayGames(1, 1, kUser, 9);
    Upload u = uploadOf(games[0]);
    // The replay is a link to a file outside the folder; the summary a folder.
    const std::string target = root.file("secret.rpy");
    std::ofstream(target, std::ios::binary) << u.replay;
    // A link named as the replay, pointing to a copy of the valid replay outside the folder.
    fs::create_symlink(target, uploads() + "/" + u.base() + ".RPY");
    std::ofstream(uploads() + "/" + u.base() + ".DAT", std::ios::binary) << u.summary;
    EXPECT_EQ(RunIntake(folders(), *store_, u.query()).refusal, Refusal::FilesMissing);
    // The summary file is removed first so its name can become a folder.
    fs::remove(uploads() + "/" + u.base() + ".DAT");
    fs::create_directory(uploads() + "/" + u.base() + ".DAT");
    EXPECT_EQ(RunIntake(folders(), *store_, u.query()).refusal, Refusal::FilesMissing);
    // Refusing the link must not delete the file it points to.
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(entries(1), 0);
}

}  // namespace

namespace {

// Views are the markers in count and clicks the markers in count01 and count03; count02 is never
// made.
TEST(NoticeCounts, OnlyUploadedMarkersAreCounted) {
    zephron::testing::TempFolder root;
    const fs::path kougif = fs::path(root.folder()) / "kougif";
    for (const char* folder : {"count", "count01", "count03"})
        fs::create_directories(kougif / folder);
    // Three view markers and one click marker in each of two folders, whose names are digits
    // before .dat.
    for (const char* marker :
         {"count/1.dat", "count/999999.dat", "count/0.dat", "count01/42.dat", "count03/7.dat"})
        std::ofstream(kougif / marker).close();
    // Not markers: other names, a folder, a link to a file elsewhere.
    std::ofstream(kougif / "count" / "note.txt").close();
    // A name with a letter in it, and one with no digits at all; neither counts.
    std::ofstream(kougif / "count" / "12a.dat").close();
    std::ofstream(kougif / "count" / ".dat").close();
    fs::create_directory(kougif / "count" / "5.dat");
    // A link to a plain file elsewhere is not counted, just as the folder named 5.dat is not.
    fs::create_symlink(root.touch("elsewhere.dat"), kougif / "count" / "6.dat");

    const NoticeCounts counts = CountNoticeMarkers(kougif.string());
    EXPECT_EQ(counts.views, 3);
    EXPECT_EQ(counts.clicks[0], 1);
    EXPECT_EQ(counts.clicks[1], 0) << "a missing folder counts zero";
    EXPECT_EQ(counts.clicks[2], 1);
    const std::string html = NoticeCountsPageHtml(counts);
    // The page shows 3 views and 2 clicks in total, 1 + 0 + 1 from the three click folders.
    EXPECT_NE(html.find("お知らせ欄の表示</th><td>3 回"), std::string::npos);
    EXPECT_NE(html.find("クリック合計</th><td>2 回"), std::string::npos);
}

}  // namespace

namespace {

TEST_P(IntakeTest, HalvesOfSubmissionsLeftForAnHourAreCleared) {
    const auto games = PlayGames(6, 1, kUser, 4);
    // Only the replay half is written, and it is dated two hours back, past the hour limit.
    Upload orphan = uploadOf(games[0], "迷子", 1500);
    std::ofstream(uploads() + "/" + orphan.base() + ".RPY", std::ios::binary) << orphan.replay;
    const std::string old = uploads() + "/" + orphan.base() + ".RPY";
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
    // Same game with another serial, so the file gets another name and a current date.
    Upload fresh = uploadOf(games[0], "新顔", 1600);
    std::ofstream(uploads() + "/" + fresh.base() + ".RPY", std::ios::binary) << fresh.replay;

    // An intake run for a serial with no files still sweeps the folder; its refusal is not
    // checked.
    RunIntake(folders(), *store_, "userid=abc123&level=1&serial=9999");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(uploads() + "/" + fresh.base() + ".RPY"))
        << "a recent half may still be completed";
}

}  // namespace

namespace {

// StoreName gives each run a readable name from its store kind.
INSTANTIATE_TEST_SUITE_P(Stores, IntakeTest, ::testing::ValuesIn(StoresToTest()), StoreName);

}  // namespace
