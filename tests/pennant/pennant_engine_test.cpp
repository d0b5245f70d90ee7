// A pennant of three players played to its end by the engine under the virtual clock, through
// the plug-in points; zppennant then reads the file it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/end_of_game.h"
#include "core/game_engine.h"
#include "core/virtual_clock.h"
#include "pennant/model/pennant_turns.h"
#include "pennant/model/results_list.h"
#include "pennant_fixture.h"
#include "players/model/player_file.h"
#include "players/model/ranking_file.h"
#include "sim/game_bot.h"
#include "support/tool_run.h"

namespace zephron::pennant {
namespace {

using testing::SampleHeader;
using testing::TempFolder;

TEST(PennantEngineTest, ThreePlayersPlayAWholePennantThroughTheEngine) {
    TempFolder folder;
    const std::string playerPath = folder.file("PLAYER.DAT");
    const std::string pennantPath = folder.file("ZEPHRON.SAV");
    ASSERT_TRUE(players::CreatePlayerFile(playerPath));
    ASSERT_TRUE(players::WritePlayerSlot(playerPath, 2, {' ', 2, "太郎", "", 0}));
    ASSERT_TRUE(players::WritePlayerSlot(playerPath, 3, {' ', 3, "花子", "", 30}));
    ASSERT_TRUE(players::WritePlayerSlot(playerPath, 4, {' ', 4, "次郎", "", 0}));
    PennantHeader header = SampleHeader(3, 1);
    // Score and level handicaps are both on, and level flags 6 to 10 are cleared.
    header.scoreHandicapOn = '1';
    header.levelHandicapOn = '1';
    for (int level = 6; level <= 10; ++level)
        header.levelFlags[static_cast<std::size_t>(level)] = '0';
    // 花子's handicap of 30 is in both the player file and the roster.
    ASSERT_TRUE(PennantStore(pennantPath).CreatePennant(header, {{2, 0}, {3, 30}, {4, 0}}));

    core::VirtualClock clock;
    core::SilentSound sound;
    core::RecordingPrompter prompter;
    prompter.nextAnswer = core::MessageAnswer::No;  // no redraws
    core::SeededRandom pitches(42);
    core::SeededRandom lotteryRandom(7);
    // One virtual clock fills both clock arguments, and the bot below drives it.
    core::GameEngine engine{{clock, clock, sound, prompter, pitches}};
    engine.LoadWindow();
    engine.SelectLevel(1);

    PennantSession session(pennantPath, playerPath, prompter, lotteryRandom);
    // PennantTurns is wired in three ways: it supplies the batter, listens to the game, and runs
    // as an end-of-game step.
    PennantTurns turns(engine, session);
    engine.setPlayerSource(&turns);
    engine.addListener(turns);
    core::EndOfGamePipeline steps(engine);
    steps.add(turns);
    engine.setEndOfGame(&steps);
    ASSERT_TRUE(session.refresh());
    engine.holdInput(core::InputHold::Series);  // the pennant main window is shown

    sim::GameBot bot(engine, clock, 99);
    int games = 0;
    for (int matchNumber = 1; matchNumber <= 3; ++matchNumber) {
        // The button names the match about to start, which confirms the session moved on after
        // each closeMatch.
        ASSERT_EQ(session.overview().nextMatchButton, "第" + std::to_string(matchNumber) + "試合を開始");
        auto lottery = session.newLottery();
        lottery->setUp();
        for (int row = 0; row < 3; ++row)
            lottery->settleRow(row);
        PennantMatch* match = session.playBall(*lottery, "20261213");
        ASSERT_NE(match, nullptr);
        // turns.follow() is called once the match exists and before the bot plays.
        turns.follow();
        // Each pass plays one full game of ten balls, after checking that the engine shows series
        // mode and the current entry's level and player.
        while (match->currentBatter()) {
            const int batting = *match->currentBatter();
            ASSERT_EQ(engine.state().gameMode, core::ModeSeries);
            ASSERT_EQ(engine.state().level, match->currentEntry()->levelValue());
            ASSERT_EQ(engine.currentBatter().code, match->currentEntry()->playerCode);
            for (int ball = 0; ball < 10; ++ball)
                ASSERT_TRUE(bot.playBall()) << "match " << matchNumber << " ball " << ball;
            // The entry of the batter who was up is marked played once the tenth ball is counted.
            ASSERT_TRUE(match->matchEntries()[static_cast<std::size_t>(batting)].isPlayed());
            ++games;
        }
        EXPECT_TRUE(match->ranked());
        // Input stays held for the series after the last game, as it was before the match.
        EXPECT_TRUE(engine.inputHeldFor(core::InputHold::Series));
        session.closeMatch();
    }
    // Three matches of three games each.
    EXPECT_EQ(games, 9);
    const PennantOverview& o = session.overview();
    ASSERT_TRUE(o.over);
    ASSERT_TRUE(o.champion);
    EXPECT_EQ(o.completeMatches, 3);
    // Leaving the series and releasing the hold return the engine to individual mode.
    engine.LeaveSeries();
    engine.releaseInput(core::InputHold::Series);
    EXPECT_EQ(engine.state().gameMode, core::ModeIndividual);

    // 花子 started every game from her handicap of 30.
    int handicapMessages = 0;
    for (const core::Message& m : prompter.shown)
        handicapMessages += m.text == "ハンデが30点つきます" ? 1 : 0;
    // One message per match, since 花子 plays one game in each.
    EXPECT_EQ(handicapMessages, 3);

    // The file as zppennant reads it agrees with the game's own table.
    const zephron::testing::ToolRun run = zephron::testing::RunTool(ZPPENNANT_PATH, {"--json", pennantPath});
    const std::string& json = run.out;
    ASSERT_EQ(run.status, 0) << json;
    EXPECT_NE(json.find("\"participants\":3,\"matchCount\":3,\"matchesStarted\":3,\"completeMatches\":3"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"over\":true,\"champion\":\"" + *o.champion + "\""), std::string::npos) << json;
    // The first standings row appears with three games played.
    EXPECT_NE(json.find("\"code\":" + std::to_string(o.standings.rows[0].playerCode) + ",\"name\":\"" +
                        o.standings.rows[0].name + "\",\"games\":3,"),
              std::string::npos)
        << json;
    int winPoints = 0;
    for (const StandingRow& row : o.standings.rows)
        winPoints += row.winPoints;
    // Each three-player match hands out 10 + 5 + 1 = 16 win points, so three matches give 48.
    EXPECT_EQ(winPoints, 3 * 16);
    PennantLoad load = ReadPennantFile(pennantPath);
    ASSERT_TRUE(load.pennant);
    // ResultsList yields three items, one for each of the three matches.
    EXPECT_EQ(ResultsList(load.pennant->image, session.players()).size(), 3u);
    // Each game carries the date the engine stamped on it.
    const std::string today = players::TodayText(98, false, players::DateFromDayNumber(engine.today()));
    // Walks every slot number from MatchSlot(1, 3, 0) through MatchSlot(3, 3, 2).
    for (int slot = MatchSlot(1, 3, 0); slot <= MatchSlot(3, 3, 2); ++slot)
        EXPECT_EQ(load.pennant->image.entry(slot).date, today) << slot;
}

// What the match says as a game ends ("…さんの番です") waits until the windows have been told of
// the finished game, so that it never shows over a game that still looks unfinished.
TEST(PennantEngineTest, TheTurnMessageWaitsUntilTheFinishedGameHasBeenShown) {
    TempFolder folder;
    const std::string playerPath = folder.file("PLAYER.DAT");
    const std::string pennantPath = folder.file("ZEPHRON.SAV");
    ASSERT_TRUE(players::CreatePlayerFile(playerPath));
    ASSERT_TRUE(players::WritePlayerSlot(playerPath, 2, {' ', 2, "太郎", "", 0}));
    ASSERT_TRUE(players::WritePlayerSlot(playerPath, 3, {' ', 3, "花子", "", 0}));
    ASSERT_TRUE(PennantStore(pennantPath).CreatePennant(SampleHeader(2, 1), {{2, 0}, {3, 0}}));

    core::VirtualClock clock;
    core::SilentSound sound;
    core::RecordingPrompter prompter;
    prompter.nextAnswer = core::MessageAnswer::No;
    core::SeededRandom pitches(42);
    core::SeededRandom lotteryRandom(7);
    core::GameEngine engine{{clock, clock, sound, prompter, pitches}};
    engine.LoadWindow();
    // The session's messages go through TurnNotices, which can hold them back; the same notices
    // are also handed to PennantTurns.
    TurnNotices notices(prompter);
    PennantSession session(pennantPath, playerPath, notices, lotteryRandom);
    PennantTurns turns(engine, session, &notices);
    engine.setPlayerSource(&turns);
    engine.addListener(turns);
    core::EndOfGamePipeline steps(engine);
    steps.add(turns);
    engine.setEndOfGame(&steps);
    ASSERT_TRUE(session.refresh());

    // The windows: what they are told of the finished game, and the messages already said then.
    struct Windows final : core::GameListener {
        core::RecordingPrompter* said = nullptr;
        std::vector<std::size_t> saidWhenShown;  // how many messages had been said
        int finalScore = -1;
        // Records how many messages had been said when the game was reported, and the score it
        // reported.
        void gameFinished(const core::GameFinished& game) override {
            saidWhenShown.push_back(said->shown.size());
            finalScore = game.score;
        }
    } windows;
    windows.said = &prompter;
    engine.addListener(windows);

    auto lottery = session.newLottery();
    lottery->setUp();
    for (int row = 0; row < 2; ++row)
        lottery->settleRow(row);
    PennantMatch* match = session.playBall(*lottery, "20261213");
    ASSERT_NE(match, nullptr);
    turns.follow();
    // The second batter's turn message, the one held back.
    const std::string second = session.players().nameOf(match->matchEntries()[1].playerCode) + "さんの番です";
    sim::GameBot bot(engine, clock, 99);
    for (int ball = 0; ball < 10; ++ball)
        ASSERT_TRUE(bot.playBall()) << ball;
    const auto timesSaid = [&] {
        return std::count_if(prompter.shown.begin(), prompter.shown.end(),
                             [&](const core::Message& m) { return m.text == second; });
    };
    ASSERT_EQ(windows.saidWhenShown.size(), 1u) << "the windows heard of the finished game";
    EXPECT_EQ(timesSaid(), 0) << "said before the windows showed the game";
    EXPECT_TRUE(notices.waiting());

    // Releasing the notices says the held message exactly once.
    notices.release();
    EXPECT_EQ(timesSaid(), 1);
    EXPECT_EQ(prompter.shown.back().text, second);
    // The score the windows were shown is the one stored for the first batter.
    EXPECT_EQ(match->matchEntries()[0].score, windows.finalScore);
    EXPECT_FALSE(notices.waiting());
}

}  // namespace
}  // namespace zephron::pennant
