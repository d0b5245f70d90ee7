// The intake's checks of one submission on their own, before anything is stored: the query, the
// replay re-checked and the summary line. No store and no server, so the Windows build runs
// them too (the whole intake, with its stores, is intake_test.cpp).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/calendar.h"
#include "played_games.h"
#include "submission_check.h"
#include "submission_query.h"
#include "summary_line.h"

using namespace zephron;
using namespace zephron::server;
using namespace zephron::server::test;

namespace {

// Used as the player ID in the query, in the summary and in the stamp of the played game.
constexpr const char* kUser = "abc123";

// Covers key order, missing, extra and repeated keys, a key without '=', and each field's allowed
// form. A query must come back exactly when the refusal is None.
TEST(SubmissionQueryParse, OnlyTheThreeKeysInTheirFormsPass) {
    const struct {
        const char* query;
        Refusal refusal;
    } cases[] = {
        {"userid=abc123&level=10&serial=4321", Refusal::None},
        {"serial=1000&level=1&userid=ABC999", Refusal::None},
        {"userid=abc123&level=10", Refusal::BadQuery},
        {"userid=abc123&level=10&serial=4321&debug=1", Refusal::BadQuery},
        {"userid=abc123&userid=xyz789&level=1&serial=4321", Refusal::BadQuery},
        {"userid=abc123&level&serial=4321", Refusal::BadQuery},
        {"", Refusal::BadQuery},
        {"userid=abc%31&level=1&serial=4321", Refusal::BadUserId},  // never decoded
        {"userid=abc12&level=1&serial=4321", Refusal::BadUserId},
        {"userid=../etc&level=1&serial=4321", Refusal::BadUserId},
        {"userid=abc123&level=0&serial=4321", Refusal::BadLevel},
        {"userid=abc123&level=01&serial=4321", Refusal::BadLevel},
        {"userid=abc123&level=11&serial=4321", Refusal::BadLevel},
        {"userid=abc123&level=+3&serial=4321", Refusal::BadLevel},
        {"userid=abc123&level=3&serial=0999", Refusal::BadSerial},
        {"userid=abc123&level=3&serial=10000", Refusal::BadSerial},
        {"userid=abc123&level=3&serial=12a4", Refusal::BadSerial},
    };
    for (const auto& c : cases) {
        const QueryParse parse = ParseSubmissionQuery(c.query);
        EXPECT_EQ(parse.refusal, c.refusal) << c.query;
        EXPECT_EQ(parse.query.has_value(), c.refusal == Refusal::None) << c.query;
    }
    // levelText is kept as sent, next to the numeric level.
    const QueryParse good = ParseSubmissionQuery("userid=abc123&level=10&serial=4321");
    ASSERT_TRUE(good.query);
    EXPECT_EQ(good.query->userId, "abc123");
    EXPECT_EQ(good.query->level, 10);
    EXPECT_EQ(good.query->levelText, "10");
    EXPECT_EQ(good.query->serial, 4321);
}

// A real game played at level 3 and stamped under kUser, with the summary line the game sends.
class SubmissionChecks : public ::testing::Test {
  protected:
    // The query mirrors what the game would send for this game: kUser, level 3 and serial 4321,
    // with levelText matching level.
    void SetUp() override {
        const auto games = PlayGames(3, 1, kUser);
        ASSERT_EQ(games.size(), 1u);
        game = games.front();
        query.userId = kUser;
        query.level = 3;
        query.levelText = "3";
        query.serial = 4321;
    }
    // Only the score and level text vary, so each case can make the summary disagree in one field
    // while the rest still matches.
    std::string Summary(int score, const std::string& levelText = "3") const {
        return SummaryFor(kUser, levelText, score, 4321, "太郎", game.gameDate, "よろしく");
    }

    core::ReplayRecord game;
    SubmissionQuery query;
};

// Checks that the name and message are carried over from the summary, and the score and date from
// the game.
TEST_F(SubmissionChecks, AGameAsTheGameSendsItPasses) {
    const SubmissionCheck check = CheckSubmission(query, ReplayBytes(game), Summary(game.finalScore));
    ASSERT_EQ(check.refusal, Refusal::None);
    ASSERT_TRUE(check.submission);
    EXPECT_EQ(check.submission->score, game.finalScore);
    EXPECT_EQ(check.submission->name, "太郎");
    EXPECT_EQ(check.submission->message, "よろしく");
    EXPECT_EQ(check.submission->gameDate, game.gameDate);
}

// Each case changes one thing against otherwise matching parts and expects the refusal named after
// it. In "balls not adding up", the replay's score and the summary are both raised by 10, so they
// agree with each other. The refusal is still ScoreMismatch, so the check must judge the score
// from something besides those two fields.
TEST_F(SubmissionChecks, EachDisagreementIsRefusedForWhatItIs) {
    core::ReplayRecord otherLevel = game;
    otherLevel.levelCode = core::LevelCodeFor(5);
    core::ReplayRecord otherScore = game;
    otherScore.finalScore = static_cast<decltype(game.finalScore)>(game.finalScore + 10);
    SubmissionQuery otherUser = query;
    otherUser.userId = "zzz999";
    const std::string bytes = ReplayBytes(game);
    const struct {
        const char* what;
        SubmissionQuery query;
        std::string replay;
        std::string summary;
        Refusal refusal;
    } cases[] = {
        {"replay cut short", query, bytes.substr(0, bytes.size() - 1), Summary(game.finalScore),
         Refusal::ReplaySize},
        {"summary score not the replay's", query, bytes, Summary(game.finalScore + 10),
         Refusal::SummaryDisagrees},
        {"summary of another level", query, bytes, Summary(game.finalScore, "4"), Refusal::SummaryDisagrees},
        {"balls not adding up to the score", query, ReplayBytes(otherScore), Summary(game.finalScore + 10),
         Refusal::ScoreMismatch},
        {"replay played at another level", query, ReplayBytes(otherLevel), Summary(game.finalScore),
         Refusal::LevelMismatch},
        {"summary without its quotes", query, bytes, Summary(game.finalScore).substr(1),
         Refusal::SummaryFormat},
    };
    for (const auto& c : cases) {
        const SubmissionCheck check = CheckSubmission(c.query, c.replay, c.summary);
        EXPECT_EQ(check.refusal, c.refusal) << c.what;
        EXPECT_FALSE(check.submission) << c.what;
    }
    // Recorded under another user ID: the stamp gives it away.
    const std::string summary = SummaryFor("zzz999", "3", game.finalScore, 4321, "太郎", game.gameDate, "");
    // The query and the summary both say zzz999 and so agree. Only the replay, stamped under
    // kUser, differs.
    EXPECT_EQ(CheckSubmission(otherUser, bytes, summary).refusal, Refusal::StampMismatch);
}

// Dates must be yyyy/mm/dd with slashes and be real calendar days. Dates before 1900 give nullopt,
// 2023/02/29 is refused because 2023 is not a leap year, and a negative day number prints as
// dashes.
TEST(IntakeParts, DatesOfTheSummaryAreRealCalendarDays) {
    EXPECT_EQ(DayNumberOfDateText("1899/12/30"), std::nullopt);  // before 1900
    EXPECT_EQ(DayNumberOfDateText("1900/01/01"), 2);
    EXPECT_EQ(DayNumberOfDateText("2024/02/29"), core::DayNumber(2024, 2, 29));
    EXPECT_EQ(DayNumberOfDateText("2023/02/29"), std::nullopt);
    EXPECT_EQ(DayNumberOfDateText("2024-02-01"), std::nullopt);
    EXPECT_EQ(DateTextOfDayNumber(core::DayNumber(2026, 12, 13)), "2026/12/13");
    EXPECT_EQ(DateTextOfDayNumber(-5), "----/--/--");
}

}  // namespace
