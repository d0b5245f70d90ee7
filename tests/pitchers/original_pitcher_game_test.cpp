// Games against an original pitcher: every ball drawn from its tables, the mode kept from game
// to game, the pitcher saved with the replay, and zpsim playing a pitcher file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/game_engine.h"
#include "core/pitch_tables.h"
#include "core/random_source.h"
#include "core/replay_file.h"
#include "core/virtual_clock.h"
#include "pitcher_files.h"
#include "pitchers/model/original_pitcher.h"
#include "sim/game_bot.h"

using namespace zephron;
using namespace zephron::core;
using namespace zephron::pitchers;
using zephron::pitchers::test::OneKindPitcher;
using zephron::pitchers::test::TempFolder;

namespace {

// Members are built in declaration order. The engine takes the clock, sound, prompter and random
// declared above it, and the bot takes the engine, so reordering them would hand over unbuilt
// objects. The fixed seeds 7 and 99 make every run draw the same balls.
struct Game {
    VirtualClock clock;
    SilentSound sound;
    RecordingPrompter prompter;
    SeededRandom random{7};
    GameEngine engine{{clock, clock, sound, prompter, random}};
    OriginalPitcher pitcher;
    sim::GameBot bot{engine, clock, 99};

    // The window is loaded and level 3 chosen before the pitcher is installed as the engine's
    // source of pitches.
    Game() {
        engine.LoadWindow();
        engine.SelectLevel(3);
        engine.setPitchSource(&pitcher);
    }
};

}  // namespace

// Each case fixes one speed type, one stop count and one special kind at 100 %. Every ball of
// three games must then carry exactly those values. Stop and special codes are stored as digit
// characters, hence the subtraction of '0'.
TEST(OriginalPitcherGame, APitcherWithOneKindThrowsOnlyThatKind) {
    struct Case {
        int speed, stop, special;
    };
    for (const Case c : {Case{2, 0, 0}, Case{7, 3, 9}, Case{5, 1, 6}}) {
        Game g;
        PlayPitcher(g.engine, g.pitcher, OneKindPitcher(c.speed, c.stop, c.special, "一種"));
        EXPECT_EQ(g.engine.state().gameMode, ModeOriginalPitcher);
        EXPECT_EQ(g.engine.view().pitcherName, "一種");
        EXPECT_TRUE(g.engine.view().pitcherNameVisible);
        EXPECT_EQ(g.engine.view().title, ProgramTitle() + "＜オリジナルピッチャーモード＞ - 一種");
        for (int game = 0; game < 3; ++game) {
            ASSERT_TRUE(g.bot.playGame());
            EXPECT_EQ(g.engine.state().gameMode, ModeOriginalPitcher) << "the mode lasts from game to game";
            const ReplayRecord& r = g.engine.replay();
            for (int ball = 1; ball <= 10; ++ball) {
                EXPECT_EQ(SpeedCodeToType(r.speedCode[ball]), c.speed) << "ball " << ball;
                EXPECT_EQ(r.stopCode[ball] - '0', c.stop) << "ball " << ball;
                EXPECT_EQ(r.specialCode[ball] - '0', c.special) << "ball " << ball;
            }
        }
    }
}

// Speed type 0 gets 30 % and type 1 gets 70 %. Twenty games of ten balls give 200 draws, about 60
// of them expected to be normal. The bounds 40 and 100 leave room for chance while still catching
// a split that is ignored.
TEST(OriginalPitcherGame, TheDrawsFollowTheSplitOfATable) {
    Game g;
    PitcherRecord split = OneKindPitcher(0, 2, 1);
    split.speed = {30, 70, 0, 0, 0, 0, 0, 0, 0, 0};
    PlayPitcher(g.engine, g.pitcher, split);
    int normal = 0, fast = 0;
    for (int game = 0; game < 20; ++game) {
        ASSERT_TRUE(g.bot.playGame());
        for (int ball = 1; ball <= 10; ++ball) {
            const int speed = SpeedCodeToType(g.engine.replay().speedCode[ball]);
            ASSERT_TRUE(speed == 0 || speed == 1) << "a type with 0 % is never drawn";
            (speed == 0 ? normal : fast) += 1;
        }
    }
    // 200 balls at 30/70: far outside 40-100 normal balls would mean the split is not followed.
    EXPECT_GT(normal, 40);
    EXPECT_LT(normal, 100);
    EXPECT_EQ(normal + fast, 200);
}

// The saved replay is 516 bytes and reads back with the pitcher record attached. Decoding that
// record gives the pitcher's name.
TEST(OriginalPitcherGame, AGameSavedAgainstAPitcherCarriesItAsRecordTwo) {
    TempFolder folder("orgreplay");
    Game g;
    PlayPitcher(g.engine, g.pitcher, OneKindPitcher(1, 1, 1, "記録"));
    ASSERT_TRUE(g.bot.playGame());
    const std::string path = folder.file("g.rpy");
    ASSERT_TRUE(g.engine.SaveReplayFile(path));
    EXPECT_EQ(std::filesystem::file_size(path), 516u);
    const auto file = ReadReplayFile(path);
    ASSERT_TRUE(file && file->pitcherRecord);
    EXPECT_EQ(DecodePitcherRecord(*file->pitcherRecord).trimmedName(), "記録");

    // Choosing a level leaves the mode.
    g.engine.SelectLevel(2);
    EXPECT_EQ(g.engine.state().gameMode, ModeIndividual);
}

// PlayPitcherFile must refuse a record whose stop table does not add up to 100. It shows one
// message naming the stop table, and leaves the engine in individual mode so a normal game can
// still be played.
TEST(OriginalPitcherGame, AFileThatCannotBePlayedIsRefusedAndTheGameGoesOn) {
    TempFolder folder("orgbad");
    Game g;
    PitcherRecord bad = OneKindPitcher(0, 0, 0);
    bad.stop[0] = 60;  // the stop table adds up to 60
    const std::string path = folder.file("bad.PIT");
    ASSERT_TRUE(WritePitcherFile(path, bad));
    EXPECT_FALSE(PlayPitcherFile(g.engine, g.pitcher, g.prompter, path));
    ASSERT_EQ(g.prompter.shown.size(), 1u);
    EXPECT_EQ(g.prompter.shown[0].title, kPitcherFileErrorTitle);
    EXPECT_NE(g.prompter.shown[0].text.find("ストップ"), std::string::npos);
    EXPECT_EQ(g.engine.state().gameMode, ModeIndividual);
    ASSERT_TRUE(g.bot.playGame());
}

#ifdef ZPSIM_PATH
// Paths are wrapped in single quotes for the shell, and zpsim's standard output goes to log.txt.
// zpsim is expected to write game-1.rpy to game-5.rpy into the out folder, each carrying the
// pitcher.
TEST(OriginalPitcherGame, ZpsimPlaysAPitcherFileAndSavesItsGames) {
    TempFolder folder("zpsimpit");
    const std::string pit = folder.file("one.PIT");
    ASSERT_TRUE(WritePitcherFile(pit, OneKindPitcher(4, 2, 8, "ブーメラン")));
    const std::string out = folder.file("out");
    const std::string command = std::string(ZPSIM_PATH) + " --pitcher '" + pit +
                                "' --games 5 --seed 3 --out '" + out + "' > '" + folder.file("log.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int n = 1; n <= 5; ++n) {
        const auto file = ReadReplayFile(out + "/game-" + std::to_string(n) + ".rpy");
        ASSERT_TRUE(file && file->pitcherRecord) << n;
        for (int ball = 1; ball <= 10; ++ball) {
            EXPECT_EQ(SpeedCodeToType(file->record.speedCode[ball]), 4);
            EXPECT_EQ(file->record.stopCode[ball], '2');
            EXPECT_EQ(file->record.specialCode[ball], '8');
        }
    }
    // A file that cannot be played stops zpsim with its reason.
    const std::string bad = folder.file("bad.PIT");
    { std::ofstream(bad) << "x"; }
    EXPECT_NE(
        std::system((std::string(ZPSIM_PATH) + " --pitcher '" + bad + "' --games 1 2>/dev/null").c_str()), 0);
}
#endif
