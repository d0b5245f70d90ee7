// A whole pennant through one session: lottery, matches, a skipped game resumed, the end.
#include <gtest/gtest.h>

#include "pennant/model/pennant_session.h"
#include "pennant_fixture.h"
#include "players/model/player_file.h"

namespace zephron::pennant {
namespace {

using testing::SampleHeader;
using testing::TempFolder;

// Three players, codes 2, 3 and 4, in the player file and a two-match pennant with one redraw each
// and level handicap on; the fixed seed 7 makes each lottery come out the same on every run.
class PennantSessionTest : public ::testing::Test {
  protected:
    TempFolder folder;
    std::string pennantPath = folder.file("ZEPHRON.SAV");
    std::string playerPath = folder.file("PLAYER.DAT");
    core::RecordingPrompter prompter;
    core::SeededRandom random{7};

    void SetUp() override {
        ASSERT_TRUE(players::CreatePlayerFile(playerPath));
        ASSERT_TRUE(players::WritePlayerSlot(playerPath, 2, {' ', 2, "太郎", "", 0}));
        ASSERT_TRUE(players::WritePlayerSlot(playerPath, 3, {' ', 3, "花子", "", 20}));
        ASSERT_TRUE(players::WritePlayerSlot(playerPath, 4, {' ', 4, "次郎", "", 0}));
        PennantHeader h = SampleHeader(2, 1);
        h.levelHandicapOn = '1';
        ASSERT_TRUE(PennantStore(pennantPath).CreatePennant(h, {{2, 0}, {3, 20}, {4, 0}}));
    }

    // Plays the current player's game: every ball worth `each` points.
    static PlayedGame gameOf(const PennantMatch& match, int each) {
        PlayedGame g;
        g.playerCode = match.currentEntry()->playerCode;
        g.level = match.currentEntry()->levelValue();
        g.ballPoints.fill(each);
        g.score = each * 11;
        g.date = "20261213";
        return g;
    }
};

TEST_F(PennantSessionTest, TwoMatchesWithASkippedGamePlayedLater) {
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    EXPECT_EQ(session.overview().nextMatchButton, "第1試合を開始");

    auto lottery = session.newLottery();
    lottery->setUp();
    for (int row = 0; row < 3; ++row)
        lottery->settleRow(row);
    // The first row's player may redraw once; this uses that single redraw, the one missing from
    // the count at the end.
    ASSERT_TRUE(lottery->mayRedraw(0));
    lottery->redraw(0);
    PennantMatch* match = session.playBall(*lottery, "20261213");
    ASSERT_NE(match, nullptr);
    // Starting play backs the file up first: ZEPHRON.SAV gets its copy at ZEPHRON.bak.
    EXPECT_TRUE(core::fileExists(folder.file("ZEPHRON.bak")));
    int each = 30;
    // each += 10 runs before the call, so the three players score 40, 50 and 60 per ball and
    // finish on different ranks.
    while (match->currentBatter())
        match->gameFinished(gameOf(*match, each += 10));
    EXPECT_TRUE(match->ranked());
    session.closeMatch();
    EXPECT_EQ(session.overview().completeMatches, 1);

    lottery = session.newLottery();
    lottery->setUp();
    match = session.playBall(*lottery, "20261214");
    ASSERT_NE(match, nullptr);
    match->gameFinished(gameOf(*match, 50));
    const int skippedCode = match->currentEntry()->playerCode;
    // The second player of match 2 is skipped; with one entry unplayed the match has no ranking,
    // and since both planned matches have started there is no next-match button, only the skipped
    // list.
    match->skip();
    match->gameFinished(gameOf(*match, 10));
    EXPECT_FALSE(match->ranked());
    session.closeMatch();
    EXPECT_FALSE(session.overview().over);
    EXPECT_FALSE(session.overview().nextMatchButton);
    EXPECT_TRUE(session.overview().skippedEnabled);

    PennantLoad load = session.store().Read();
    const auto skipped = SkippedGames(*load.pennant, session.players());
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].matchNumber, 2);
    // The line starts with the match number right-aligned in four columns and the date with
    // slashes, and ends with the player's name.
    EXPECT_EQ(skipped[0].text.substr(0, 16), "   2|2026/12/14|");
    EXPECT_EQ(skipped[0].text.substr(skipped[0].text.size() - session.players().nameOf(skippedCode).size()),
              session.players().nameOf(skippedCode));

    // Resuming match 2 returns to the skipped player; that one game completes the match, which
    // ranks it and ends the pennant.
    match = session.resume(2);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->currentEntry()->playerCode, skippedCode);
    match->gameFinished(gameOf(*match, 90));
    EXPECT_TRUE(match->ranked());
    session.closeMatch();
    EXPECT_TRUE(session.overview().over);
    EXPECT_EQ(session.overview().champion, session.overview().standings.rows.front().name + "さんの優勝です");
    // Redraws: one used by the first row's player in match 1, the others kept.
    int redraws = 0;
    for (const StandingRow& row : session.overview().standings.rows)
        redraws += row.redrawsLeft;
    // Three players with one redraw each, one used: 2 remain.
    EXPECT_EQ(redraws, 2);
}

}  // namespace
}  // namespace zephron::pennant
