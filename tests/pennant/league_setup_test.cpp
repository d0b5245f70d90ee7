// The settings window's rules without the window: what a choice forces, what is enabled, and
// what "ＯＫ" checks and writes.
#include <gtest/gtest.h>

#include "pennant/model/league_setup.h"

namespace zephron::pennant {
namespace {

// Gives codes 1 to count, with names P1, P2 and so on.
std::vector<SetupPlayer> Players(int count) {
    std::vector<SetupPlayer> list;
    for (int i = 1; i <= count; ++i)
        list.push_back({i, "P" + std::to_string(i)});
    return list;
}

// Three players and six offered levels. Counts are right-aligned to three characters; the match
// list has 32 entries ending at 135, and the redraw list ends at 50.
TEST(LeagueSetupTest, ANewPennantStartsWithTheDefaultChoices) {
    LeagueSetup s = LeagueSetup::ForNew(Players(3), {1, 2, 3, 4, 5, 6}, 0);
    EXPECT_EQ(LeagueSetup::CountCaption(s.matchCounts()[s.matchChoice]), "  1");
    EXPECT_EQ(LeagueSetup::CountCaption(s.matchCounts().back()), "135");
    EXPECT_EQ(s.matchCounts().size(), 32u);
    EXPECT_EQ(LeagueSetup::CountCaption(s.redrawCounts().back()), " 50");
    EXPECT_EQ(LeagueSetup::LevelCaption(6), "レベル６");
    const std::array<bool, 12> titles{true,  true,  true, true, true, false,
                                      false, false, true, true, true, false};
    EXPECT_EQ(s.titles, titles);
    EXPECT_EQ(s.correction, 1);
    EXPECT_FALSE(s.levelHandicap);
    EXPECT_EQ(s.lotteryDisplay, 1);
    // No komento.txt: free handicaps are off and cannot be chosen.
    s.chooseFreeHandicap(true);
    EXPECT_FALSE(s.freeHandicap);
    EXPECT_FALSE(s.enabling().freeHandicap);
}

// Level handicap and redraws start disabled. Choosing a level split turns level handicap on and
// enables it, the correction width and the redraws.
TEST(LeagueSetupTest, ChoicesForceTheirNeighbours) {
    LeagueSetup s = LeagueSetup::ForNew(Players(2), {1, 2, 3}, 4);
    EXPECT_FALSE(s.enabling().levelHandicap);
    EXPECT_FALSE(s.enabling().redraws);
    s.chooseLevelSplit(1);
    EXPECT_TRUE(s.levelHandicap);
    EXPECT_TRUE(s.enabling().levelHandicap);
    EXPECT_TRUE(s.enabling().correctionWidth);
    EXPECT_TRUE(s.enabling().redraws);
    // Turning level handicap off puts the correction back to 1 and disables its width, whatever
    // value it held.
    s.correction = 0;
    s.chooseLevelHandicap(false);
    EXPECT_EQ(s.correction, 1);
    EXPECT_FALSE(s.enabling().correctionWidth);

    // In level mode 1 with one selected level, level handicap is cleared, and the split, levels,
    // level handicap and action controls are disabled.
    s.selectedLevels = {false, true, false};
    s.chooseLevelMode(1);
    EXPECT_FALSE(s.levelHandicap);
    SetupEnabling e = s.enabling();
    EXPECT_FALSE(e.levelSplit);
    EXPECT_FALSE(e.levels);
    EXPECT_FALSE(e.levelHandicap);
    EXPECT_FALSE(e.action);
    // Back in mode 0, every offered level is selected again, and since the split is still on,
    // level handicap returns.
    s.chooseLevelMode(0);
    EXPECT_EQ(s.selectedLevels, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(s.levelHandicap);

    s.chooseLevelSplit(0);
    EXPECT_FALSE(s.levelHandicap);
    EXPECT_FALSE(s.enabling().levelHandicap);

    s.chooseTitlePoints(false);
    EXPECT_FALSE(s.enabling().titleKinds);
    // With 4 as the last ForNew argument, unlike the 0 in the first test, free handicaps can be
    // chosen, and choosing them enables the memo paste and the free list.
    s.chooseFreeHandicap(true);
    EXPECT_TRUE(s.enabling().memoPaste);
    EXPECT_TRUE(s.enabling().freeListWhite);
}

// Each case marks its first players as selected. A warning case must return its warning and no
// usable header.
TEST(LeagueSetupTest, OkChecksInOrderAndWritesNothingOnAWarning) {
    struct Case {
        int players;
        int selected;
        bool anyLevel;
        int levelMode;
        const char* title;
        const char* text;
    };
    // The cases are: no player selected; eleven players, over the limit of ten; no level in mode
    // 0; no level in mode 1, which passes; and ten players, at the limit, which passes.
    const Case cases[] = {
        {3, 0, true, 0, "プレーヤー選択エラー", "参加プレーヤーを選んでください"},
        {11, 11, true, 0, "プレーヤー選択エラー", "参加プレーヤーは10人までです"},
        {3, 2, false, 0, "レベル選択エラー", "レベルを１つ以上選択してください"},
        {3, 2, false, 1, nullptr, nullptr},
        {10, 10, true, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        LeagueSetup s = LeagueSetup::ForNew(Players(c.players), {1, 3, 5}, 0);
        for (int i = 0; i < c.selected; ++i)
            s.selectedPlayers[static_cast<std::size_t>(i)] = true;
        s.levelMode = c.levelMode;
        if (!c.anyLevel)
            s.selectedLevels.assign(3, false);
        const SetupResult r = s.accept();
        if (c.title == nullptr) {
            ASSERT_FALSE(r.warning) << r.warning->text;
            EXPECT_EQ(r.header.participantCount, CountChar(c.selected));
            // Manual levels use every offered level.
            EXPECT_EQ(r.header.levelFlags[1], '1');
            EXPECT_EQ(r.header.levelFlags[3], '1');
            // Level 2 is not among the offered levels 1, 3 and 5, so its flag stays '0'.
            EXPECT_EQ(r.header.levelFlags[2], '0');
            EXPECT_EQ(r.participantCodes.size(), static_cast<std::size_t>(c.selected));
        } else {
            ASSERT_TRUE(r.warning);
            EXPECT_EQ(r.warning->title, c.title);
            EXPECT_EQ(r.warning->text, c.text);
        }
    }
}

TEST(LeagueSetupTest, TheHeaderFollowsTheChoices) {
    LeagueSetup s = LeagueSetup::ForNew(Players(4), {1, 2, 3, 4, 5}, 2);
    s.selectedPlayers = {true, false, true, true};
    s.matchChoice = 22;  // " 35"
    // Levels 2 and 4 of the five offered give the flags 0101000000 for levels 1 to 10.
    s.selectedLevels = {false, true, false, true, false};
    s.chooseLevelSplit(1);
    s.redrawChoice = 3;
    // Title points off makes every title flag '0' below.
    s.chooseTitlePoints(false);
    s.chooseFreeHandicap(true);
    s.lotteryDisplay = 0;
    const SetupResult r = s.accept();
    ASSERT_FALSE(r.warning);
    // Selected players 1, 3 and 4 give these codes and participant count '3'.
    EXPECT_EQ(r.participantCodes, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(r.header.participantCount, '3');
    EXPECT_EQ(r.header.matchCount, 35);
    EXPECT_EQ(r.header.matchesStarted, 0);
    EXPECT_EQ(r.header.levelSplit, '1');
    EXPECT_EQ(r.header.levelHandicapOn, '1');
    EXPECT_EQ(r.header.redrawCount, 3);
    EXPECT_EQ(r.header.titlePointsOn, '0');
    for (char flag : r.header.titleFlags)
        EXPECT_EQ(flag, '0');
    EXPECT_EQ(r.header.freeHandicapOn, '1');
    EXPECT_EQ(r.header.lotteryDisplay, '0');
    EXPECT_EQ(std::string(r.header.levelFlags.begin() + 1, r.header.levelFlags.end()), "0101000000");
    // Everyone the same level: no redraws are written whatever the box says.
    s.chooseLevelSplit(0);
    EXPECT_EQ(s.accept().header.redrawCount, 0);
}

// The header has 7 of its 20 matches started. The match count list therefore starts at 7, so no
// count below the started matches can be chosen, and the current choice points at 20.
TEST(LeagueSetupTest, AChangeKeepsTheStartedMatchesAndCountsTheRedrawChange) {
    PennantHeader h;
    h.participantCount = '2';
    h.matchCount = 20;
    h.matchesStarted = 7;
    h.levelSplit = '1';
    h.redrawCount = 5;
    h.levelFlags[2] = '1';
    h.levelFlags[4] = '1';
    h.correctionWidth = '2';
    LeagueSetup s = LeagueSetup::ForChange(h, Players(2), {1, 2, 3, 4}, 0, false);
    EXPECT_EQ(s.matchCounts().front(), 7);
    EXPECT_EQ(s.matchCounts().back(), 135);
    EXPECT_EQ(s.matchCounts()[static_cast<std::size_t>(s.matchChoice)], 20);
    // Level flags 2 and 4 select the second and fourth of the four offered levels.
    EXPECT_EQ(s.selectedLevels, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(s.correction, 2);
    // The participants cannot be changed once the pennant exists.
    EXPECT_FALSE(s.enabling().participants);
    // Redraws drop from the header's 5 to 2, so the change is -3, and the started count of 7 is
    // carried into the new header.
    s.redrawChoice = 2;
    const SetupResult r = s.accept();
    ASSERT_FALSE(r.warning);
    EXPECT_EQ(r.header.matchesStarted, 7);
    EXPECT_EQ(r.redrawChange, -3);
    EXPECT_EQ(r.participantCodes, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace zephron::pennant
