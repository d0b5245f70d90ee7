// What the pennant's windows ask the model: the skip and leave guards, the memo's target, the
// participants' handicaps, a settings change as the program writes it, and the batter's face.
#include <gtest/gtest.h>

#include <algorithm>

#include "pennant/model/pennant_controller.h"
#include "pennant_fixture.h"
#include "players/model/player_file.h"

namespace zephron::pennant {
namespace {

using testing::SampleHeader;
using testing::TempFolder;

// Each test starts from a player file with 太郎 (code 2, face picture taro.bmp) and 花子 (code 3,
// handicap 20), and a two-player pennant of them.
class PennantControllerTest : public ::testing::Test {
  protected:
    TempFolder folder;
    std::string pennantPath = folder.file("ZEPHRON.SAV");
    std::string playerPath = folder.file("PLAYER.DAT");
    core::RecordingPrompter prompter;
    // A fixed seed for the lottery that startMatch runs.
    core::SeededRandom random{7};

    void SetUp() override {
        ASSERT_TRUE(players::CreatePlayerFile(playerPath));
        ASSERT_TRUE(players::WritePlayerSlot(playerPath, 2, {' ', 2, "太郎", "taro.bmp", 0}));
        ASSERT_TRUE(players::WritePlayerSlot(playerPath, 3, {' ', 3, "花子", "", 20}));
        ASSERT_TRUE(PennantStore(pennantPath).CreatePennant(SampleHeader(2), {{2, 0}, {3, 20}}));
    }

    // Runs the lottery, settles both rows and starts the first match on the given date; callers
    // treat a null result as failure.
    PennantMatch* startMatch(PennantSession& session) {
        auto lottery = session.newLottery();
        lottery->setUp();
        for (int row = 0; row < 2; ++row)
            lottery->settleRow(row);
        return session.playBall(*lottery, "20261213");
    }
};

TEST(PennantMemoTarget, TheMemoFileOnlyWhenPastingAndFreeHandicapsAreBothOn) {
    struct Case {
        char memoPaste;
        char freeHandicap;
        MemoTarget target;
    };
    // The memo file is chosen only when both flags are '1'; every other combination falls back to
    // the clipboard.
    for (const Case& c : {Case{'1', '1', MemoTarget::MemoFile}, Case{'1', '0', MemoTarget::Clipboard},
                          Case{'0', '1', MemoTarget::Clipboard}, Case{'0', '0', MemoTarget::Clipboard}}) {
        PennantHeader h;
        h.memoPaste = c.memoPaste;
        h.freeHandicapOn = c.freeHandicap;
        EXPECT_EQ(MemoPasteTarget(h), c.target) << c.memoPaste << c.freeHandicap;
    }
}

TEST_F(PennantControllerTest, SkipAndLeaveWaitForTheBallAndLeavingWithPlayersLeftAsksFirst) {
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    // With no match open, skipping is refused and leaving is not offered.
    EXPECT_FALSE(CanSkip(nullptr, false));
    EXPECT_EQ(LeavingTheMatch(nullptr, false), LeaveStep::NotNow);

    PennantMatch* match = startMatch(session);
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(match->currentBatter());
    struct Case {
        bool ballInPlay;
        bool skip;
        LeaveStep leave;
    };
    // Between balls a batter can be skipped and leaving needs confirmation; while a ball is in
    // play, neither is allowed.
    for (const Case& c : {Case{false, true, LeaveStep::AskFirst}, Case{true, false, LeaveStep::NotNow}}) {
        EXPECT_EQ(CanSkip(match, c.ballInPlay), c.skip) << c.ballInPlay;
        EXPECT_EQ(LeavingTheMatch(match, c.ballInPlay), c.leave) << c.ballInPlay;
    }
    // Two skips pass both players, leaving nobody up.
    match->skip();
    match->skip();
    ASSERT_FALSE(match->currentBatter());
    EXPECT_FALSE(CanSkip(match, false)) << "nobody is up";
    // With no one left to bat, leaving goes ahead without asking.
    EXPECT_EQ(LeavingTheMatch(match, false), LeaveStep::Leave);
}

TEST_F(PennantControllerTest, ParticipantsTakeTheirHandicapsFromTheRoster) {
    const PlayerDirectory players = ReadPlayerDirectory(playerPath);
    // Order follows the codes given; code 9 has no slot in the player file, so its handicap falls
    // back to 0.
    const std::vector<Participant> p = ParticipantsOf({3, 2, 9}, players);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].code, 3);
    EXPECT_EQ(p[0].handicap, 20);
    EXPECT_EQ(p[1].handicap, 0);
    EXPECT_EQ(p[2].handicap, 0) << "a player no longer in the roster";
    const std::vector<SetupPlayer> listed = ActivePlayers(playerPath);
    const auto hanako =
        std::find_if(listed.begin(), listed.end(), [](const SetupPlayer& l) { return l.code == 3; });
    ASSERT_NE(hanako, listed.end());
    EXPECT_EQ(hanako->name, "花子");
    EXPECT_EQ(FacePictureOf(playerPath, 2), "taro.bmp");
    // Code 0 has no picture and yields an empty name.
    EXPECT_EQ(FacePictureOf(playerPath, 0), "");
}

TEST_F(PennantControllerTest, AChangeBacksUpOnceAndRewritesTheRosterWhileTitlesOnlyRewriteTheHeader) {
    // Titles runs first, so its check for the backup is not confused by the one Change leaves in
    // the same folder.
    for (const SetupMode mode : {SetupMode::Titles, SetupMode::Change}) {
        PennantSession session(pennantPath, playerPath, prompter, random);
        ASSERT_TRUE(session.refresh());
        Outcome error;
        const std::optional<SettingsChange> change = PrepareSettingsChange(session, error);
        ASSERT_TRUE(change);
        ASSERT_EQ(change->roster.size(), 2u);
        EXPECT_EQ(change->roster[1].name, "花子");
        EXPECT_EQ(change->participants[1].handicap, 20);

        SetupResult result;
        result.header = session.state().header;
        // Whatever count is applied must be the one read back after refresh, in both modes.
        result.header.matchCount = mode == SetupMode::Change ? 4 : 3;
        ASSERT_TRUE(ApplySettingsChange(session, mode, *change, result));
        // Only Change leaves ZEPHRON.bak next to the pennant file.
        EXPECT_EQ(core::fileExists(folder.file("ZEPHRON.bak")), mode == SetupMode::Change);
        ASSERT_TRUE(session.refresh());
        EXPECT_EQ(session.state().header.matchCount, result.header.matchCount);
    }
}

TEST_F(PennantControllerTest, ASettingsChangeOfAnUnreadableFileSaysWhy) {
    PennantSession session(pennantPath, playerPath, prompter, random);
    ASSERT_TRUE(session.refresh());
    // The session was read before the file is removed, so only the preparation step can find it
    // gone.
    std::filesystem::remove(pennantPath);
    Outcome error;
    EXPECT_FALSE(PrepareSettingsChange(session, error));
    ASSERT_TRUE(error.error);
    EXPECT_FALSE(error.error->title.empty());
}

}  // namespace
}  // namespace zephron::pennant
