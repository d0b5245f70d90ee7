// The graphical lottery's reel, step by step under its own clock, with scripted random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "pennant/model/level_reel.h"
#include "support/scripted_random.h"

namespace zephron::pennant {
namespace {

using zephron::testing::ScriptedRandom;

const std::vector<int> kAllLevels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

struct Shown {
    std::int64_t at = 0;
    int delay = 0;
    ReelFrame frame;
    int level = 0;
};

enum class Press { None, Stop, Short };

// Runs the reel to its end. The button is pressed at the first step with the buttons enabled
// once `pressAtMs` has passed.
std::vector<Shown> RunReel(LevelReel& reel, Press press = Press::None, std::int64_t pressAtMs = 0) {
    std::vector<Shown> shown;
    bool pressed = press == Press::None;
    while (const auto delay = reel.nextDelay()) {
        EXPECT_GE(*delay, 0);
        reel.step();
        shown.push_back({reel.elapsedMs(), *delay, reel.frame(), reel.finalLevel()});
        if (!pressed && reel.elapsedMs() >= pressAtMs && reel.frame().buttonsEnabled) {
            press == Press::Stop ? reel.pressStop() : reel.pressShort();
            pressed = true;
        }
    }
    EXPECT_TRUE(reel.finished());
    return shown;
}

// The landing draws: decoy and real level as positions in the levels in use.
void PushDraw(ScriptedRandom& random, int decoyAt, int realAt, int n) {
    random.pushInt(decoyAt, n);
    random.pushInt(realAt, n);
}

const ReelFrame& DecisionFrame(const std::vector<Shown>& shown) {
    const auto it =
        std::find_if(shown.begin(), shown.end(), [](const Shown& s) { return s.frame.decisionFrame; });
    EXPECT_NE(it, shown.end());
    return it->frame;
}

// The levels the reel shows from step `from` on: the first picture, then each one coming in.
std::vector<int> LevelsPassed(const std::vector<Shown>& shown, std::size_t from) {
    std::vector<int> passed;
    for (std::size_t i = from; i < shown.size(); ++i) {
        const auto& pictures = shown[i].frame.pictures;
        for (std::size_t j = 0; j < pictures.size(); ++j) {
            const int level = pictures[j].picture.level;
            const bool incoming = j + 1 == pictures.size();
            if (level != 0 && (passed.empty() || (incoming && passed.back() != level)))
                passed.push_back(level);
        }
    }
    return passed;
}

std::size_t FirstCorrectingStep(const std::vector<Shown>& shown) {
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].frame.correcting)
            return i;
    return shown.size();
}

TEST(LevelReelTest, TheOpeningSpinEnablesTheButtonsAndTheFreeSpinEndsAfterFiveRounds) {
    ScriptedRandom random;
    PushDraw(random, 0, 4, 10);
    random.pushInt(0, 100);  // y: action 0
    random.pushInt(0, 100);  // z: three cells
    LevelReel reel({kAllLevels}, random);
    const std::vector<Shown> shown = RunReel(reel);
    ASSERT_FALSE(shown.empty());
    // Black for the one-shot second, then the blank picture comes in from above.
    EXPECT_EQ(shown.front().at, kReelOpeningDelayMs);
    EXPECT_TRUE(shown.front().frame.pictures.empty());
    EXPECT_EQ(shown[1].frame.pictures.front().picture, ReelPicture{});
    const auto enabled =
        std::find_if(shown.begin(), shown.end(), [](const Shown& s) { return s.frame.buttonsEnabled; });
    ASSERT_NE(enabled, shown.end());
    // Every move is a 30 ms tick; only the waits are longer.
    for (auto it = shown.begin() + 1; it != shown.end(); ++it)
        EXPECT_TRUE(it->delay == 0 || it->delay == kReelTickMs || it->delay % 1000 == 0) << it->delay;
    const auto disabled =
        std::find_if(enabled, shown.end(), [](const Shown& s) { return !s.frame.buttonsEnabled; });
    ASSERT_NE(disabled, shown.end());
    // Five rounds of ten cells at the speed the opening reached: more than five seconds.
    EXPECT_GT(disabled->at - enabled->at, 5000);
    EXPECT_TRUE(std::none_of(disabled, shown.end(), [](const Shown& s) { return s.frame.buttonsEnabled; }));
    EXPECT_EQ(reel.staging(), ReelStaging::Plain);
    EXPECT_EQ(reel.finalLevel(), 5);
    EXPECT_EQ(reel.drawnPosition(), 4);
    EXPECT_EQ(random.remaining(), 0u);
}

TEST(LevelReelTest, OneLevelInUseAlwaysGivesItAndActionOneFeints) {
    for (int u = 0; u < 2; ++u) {
        ScriptedRandom random;
        PushDraw(random, 0, 0, 1);
        random.pushInt(70, 100);  // y ≥ 70: action 1 keeps the decoy, which is the level itself
        random.pushInt(50, 100);  // z: five cells
        random.pushInt(u, 2);     // the feint upward or downward
        LevelReel reel({{4}}, random);
        const std::vector<Shown> shown = RunReel(reel, Press::Stop, 2000);
        EXPECT_EQ(reel.staging(), ReelStaging::Switch);
        EXPECT_EQ(reel.finalLevel(), 4);
        EXPECT_EQ(reel.drawnPosition(), 0);
        EXPECT_EQ(random.remaining(), 0u);
        // After the two-second pause the feint passes the levels up to 10 (or down to 1) and
        // brings 4 in again; the levels not in use show their own picture.
        const auto pause =
            std::find_if(shown.begin(), shown.end(), [](const Shown& s) { return s.delay == 2000; });
        ASSERT_NE(pause, shown.end());
        EXPECT_EQ(LevelsPassed(shown, static_cast<std::size_t>(pause - shown.begin())),
                  u == 0 ? (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 4}) : (std::vector<int>{4, 3, 2, 1, 4}));
        for (const Shown& s : shown)
            for (const PlacedPicture& p : s.frame.pictures)
                EXPECT_EQ(p.picture.inUse, p.picture.level == 4);
        EXPECT_EQ(DecisionFrame(shown).pictures, (std::vector<PlacedPicture>{{{4, true}, 0}}));
    }
    // Whatever the numbers, one level in use is the level drawn.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        core::SeededRandom random(seed);
        LevelReel reel({{7}}, random);
        RunReel(reel, seed % 2 ? Press::Stop : Press::Short, 1500 + static_cast<std::int64_t>(seed) * 200);
        EXPECT_EQ(reel.finalLevel(), 7);
    }
}

TEST(LevelReelTest, ShortFormStopsAtOnceShowsTheLevelAndCorrectsInOneCell) {
    ScriptedRandom random;
    PushDraw(random, 8, 2, 10);  // real level 3; no staging draws follow
    ReelSetup setup{kAllLevels, true, 60, 2};
    LevelReel reel(setup, random);
    std::vector<Shown> shown;
    while (!reel.frame().buttonsEnabled) {
        reel.step();
        shown.push_back({reel.elapsedMs(), 0, reel.frame(), reel.finalLevel()});
    }
    for (int i = 0; i < 17; ++i)
        reel.step();  // into the free spin, mid-cell
    const ReelFrame spinning = reel.frame();
    reel.pressShort();
    EXPECT_FALSE(reel.frame().buttonsEnabled);
    ASSERT_EQ(reel.nextDelay(), 0);
    reel.step();
    // The reel stays where it was, the blank picture drawn over it 500 units down.
    std::vector<PlacedPicture> curtain = spinning.pictures;
    curtain.push_back({ReelPicture{}, 500});
    EXPECT_EQ(reel.frame().pictures, curtain);
    shown = RunReel(reel);
    EXPECT_EQ(reel.staging(), ReelStaging::ShortForm);
    EXPECT_EQ(reel.realLevel(), 3);
    EXPECT_EQ(random.remaining(), 0u);
    // L at once, then one cell straight to 5.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().frame.pictures.back(), (PlacedPicture{{3, true}, 0}));
    const std::size_t correcting = FirstCorrectingStep(shown);
    ASSERT_LT(correcting, shown.size());
    EXPECT_EQ(LevelsPassed(shown, correcting), (std::vector<int>{3, 5}));
    std::set<int> seen;
    for (std::size_t i = correcting; i < shown.size(); ++i)
        for (const PlacedPicture& p : shown[i].frame.pictures)
            seen.insert(p.picture.level);
    seen.erase(0);  // the blank picture stays under the level, hidden
    EXPECT_EQ(seen, (std::set<int>{3, 5}));
    EXPECT_EQ(reel.finalLevel(), 5);
    EXPECT_EQ(reel.appliedSteps(), 2);
    EXPECT_EQ(reel.drawnPosition(), 4);
}

TEST(LevelReelTest, AMiddleLevelNeverTakesTheBoundaryStagings) {
    // Only y is drawn for a real level of 5: below 70 the plain landing, from 70 the switch.
    for (const auto& [y, staging] : std::vector<std::pair<int, ReelStaging>>{{0, ReelStaging::Plain},
                                                                             {69, ReelStaging::Plain},
                                                                             {70, ReelStaging::Switch},
                                                                             {99, ReelStaging::Switch}}) {
        ScriptedRandom random;
        PushDraw(random, 8, 4, 10);
        random.pushInt(y, 100);
        random.pushInt(99, 100);  // z: seven cells
        LevelReel reel({kAllLevels}, random);
        RunReel(reel, Press::Stop, 1500);
        EXPECT_EQ(reel.staging(), staging) << y;
        EXPECT_EQ(reel.finalLevel(), 5);
        EXPECT_EQ(random.remaining(), 0u);
    }
    int fives = 0;
    for (std::uint64_t seed = 1; seed <= 200 && fives < 20; ++seed) {
        core::SeededRandom random(seed);
        LevelReel reel({kAllLevels}, random);
        RunReel(reel, Press::Stop, 1500);
        if (reel.realLevel() != 5)
            continue;
        ++fives;
        EXPECT_TRUE(reel.staging() == ReelStaging::Plain || reel.staging() == ReelStaging::Switch);
    }
    EXPECT_GT(fives, 0);
}

TEST(LevelReelTest, TheStagingsOfTheEndLevelsFollowTheirNumbersAndEndOnTheLevel) {
    struct Case {
        int real;
        std::vector<int> draws;  // x, then the decoy choice or y
        ReelStaging staging;
        int decoy;
    };
    const std::vector<Case> cases = {
        {1, {0, 0}, ReelStaging::Teeter, 1},    {1, {24, 6}, ReelStaging::Teeter, 10},
        {10, {24, 5}, ReelStaging::Teeter, 10}, {10, {10, 9}, ReelStaging::Teeter, 1},
        {1, {25}, ReelStaging::Repeat, 1},      {10, {44}, ReelStaging::Repeat, 10},
        {1, {45}, ReelStaging::Across, 10},     {10, {49}, ReelStaging::Across, 1},
        {1, {50, 69}, ReelStaging::Plain, 1},   {10, {99, 70}, ReelStaging::Switch, 6},
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        PushDraw(random, 5, c.real - 1, 10);  // the independent decoy is level 6
        random.pushInt(c.draws[0], 100);
        if (c.draws.size() > 1)
            random.pushInt(c.draws[1], c.staging == ReelStaging::Teeter ? 10 : 100);
        random.pushInt(10, 100);  // z = 11: four cells
        LevelReel reel({kAllLevels}, random);
        const std::vector<Shown> shown = RunReel(reel, Press::Stop, 3000);
        const std::string what = std::to_string(c.real) + "/" + std::to_string(c.draws[0]);
        EXPECT_EQ(reel.staging(), c.staging) << what;
        EXPECT_EQ(reel.decoyLevel(), c.decoy) << what;
        EXPECT_EQ(reel.finalLevel(), c.real) << what;
        EXPECT_EQ(DecisionFrame(shown).pictures, (std::vector<PlacedPicture>{{{c.real, true}, 0}})) << what;
        EXPECT_EQ(random.remaining(), 0u) << what;
        if (c.staging == ReelStaging::Teeter) {
            // Half of each level shows for three seconds.
            const auto teeter =
                std::find_if(shown.begin(), shown.end(), [](const Shown& s) { return s.delay == 3000; });
            ASSERT_NE(teeter, shown.end()) << what;
            const auto& pictures = (teeter - 1)->frame.pictures;
            ASSERT_EQ(pictures.size(), 2u);
            EXPECT_EQ(std::abs(pictures[0].top), 780) << what;  // 13 ticks of 60 pass 750
        }
    }
}

TEST(LevelReelTest, ExactMovesEndOnTheCellBoundary) {
    ScriptedRandom random;
    PushDraw(random, 0, 6, 10);
    random.pushInt(0, 100);   // action 0
    random.pushInt(60, 100);  // z = 61: five cells, from 2 to 7
    LevelReel reel({kAllLevels}, random);
    const std::vector<Shown> shown = RunReel(reel, Press::Stop, 2345);
    const auto curtain = std::find_if(shown.begin(), shown.end(), [](const Shown& s) {
        return !s.frame.pictures.empty() && s.frame.pictures.back() == PlacedPicture{{}, 500};
    });
    ASSERT_NE(curtain, shown.end());
    const std::size_t from = static_cast<std::size_t>(curtain - shown.begin()) + 1;
    EXPECT_EQ(LevelsPassed(shown, from), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    // Every tick moves 60 units; the last one lands exactly on 7 at rest.
    int ticks = 0;
    const auto residue = [](int top) { return ((top % 60) + 60) % 60; };
    const int carried = residue(shown[from].frame.pictures[0].top);
    for (std::size_t i = from; i < shown.size() && shown[i].delay == kReelTickMs; ++i) {
        ++ticks;
        if (shown[i + 1].delay != kReelTickMs)
            break;  // the landing tick, checked below
        for (const PlacedPicture& p : shown[i].frame.pictures)
            EXPECT_EQ(residue(p.top), carried);
    }
    EXPECT_GT(ticks, 0);
    const ReelFrame& landed = shown[from + static_cast<std::size_t>(ticks) - 1].frame;
    EXPECT_EQ(landed.pictures, (std::vector<PlacedPicture>{{{7, true}, 0}}));
    EXPECT_EQ(shown[from + static_cast<std::size_t>(ticks)].delay, 1000);  // action 0 waits a second
    EXPECT_EQ(reel.drawnPosition(), 6);
}

TEST(LevelReelTest, CorrectionRollsThroughTheLevelsAndIsLimitedToTheList) {
    struct Case {
        int realAt;
        int percent;
        int steps;
        int finalLevel;
        int applied;
        std::vector<int> passed;
    };
    // Levels 3, 5 and 7 in use: +2 from 3 rolls to 7; from 5 it is limited to 7.
    const std::vector<Case> cases = {
        {0, 40, 2, 7, 2, {3, 4, 5, 6, 7}},
        {1, 40, 2, 7, 1, {5, 6, 7}},
        {2, -40, -1, 5, -1, {7, 6, 5}},
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        PushDraw(random, 0, c.realAt, 3);
        random.pushInt(0, 100);  // action 0
        random.pushInt(0, 100);  // three cells
        LevelReel reel({{3, 5, 7}, true, c.percent, c.steps}, random);
        const std::vector<Shown> shown = RunReel(reel, Press::Stop, 2000);
        const std::size_t correcting = FirstCorrectingStep(shown);
        ASSERT_LT(correcting, shown.size());
        EXPECT_FALSE(shown[correcting].frame.decisionFrame);
        EXPECT_EQ(LevelsPassed(shown, correcting), c.passed);
        EXPECT_EQ(reel.finalLevel(), c.finalLevel);
        EXPECT_EQ(reel.appliedSteps(), c.applied);
        EXPECT_EQ(reel.drawnPosition(), (c.finalLevel - 3) / 2);
        EXPECT_TRUE(shown.back().frame.decisionFrame);
        EXPECT_FALSE(shown.back().frame.correcting);
    }
}

TEST(LevelReelTest, NoStepsRepeatOrFeintAndTheEndLevelsGetNoCorrection) {
    // No steps: v < 40 brings the level in once more, else a feint to the boundary and back.
    for (const auto& [v, passed] :
         std::vector<std::pair<int, std::vector<int>>>{{39, {4}}, {40, {4, 5, 6, 7, 8, 9, 10, 4}}}) {
        ScriptedRandom random;
        PushDraw(random, 0, 3, 10);
        random.pushInt(0, 100);
        random.pushInt(0, 100);
        random.pushInt(v, 100);
        LevelReel reel({kAllLevels, true, 30, 999}, random);
        const std::vector<Shown> shown = RunReel(reel, Press::Stop, 2000);
        EXPECT_EQ(LevelsPassed(shown, FirstCorrectingStep(shown)), passed);
        EXPECT_EQ(reel.finalLevel(), 4);
        EXPECT_TRUE(reel.correctionRan());
        EXPECT_EQ(reel.appliedSteps(), 0);
        EXPECT_EQ(random.remaining(), 0u);
    }
    // A positive percentage at 10 and a negative one at 1: no correction phase.
    for (const auto& [realAt, percent] : std::vector<std::pair<int, int>>{{9, 50}, {0, -50}}) {
        ScriptedRandom random;
        PushDraw(random, 0, realAt, 10);
        random.pushInt(99, 100);  // x: no boundary staging
        random.pushInt(0, 100);   // y: action 0
        random.pushInt(0, 100);
        LevelReel reel({kAllLevels, true, percent, percent > 0 ? 3 : -3}, random);
        const std::vector<Shown> shown = RunReel(reel, Press::Stop, 2000);
        EXPECT_FALSE(reel.correctionRan());
        EXPECT_EQ(reel.appliedSteps(), 0);
        EXPECT_EQ(reel.finalLevel(), realAt + 1);
        EXPECT_EQ(FirstCorrectingStep(shown), shown.size());
    }
}

TEST(LevelReelTest, CorrectingBlinksEveryHalfSecond) {
    ScriptedRandom random;
    PushDraw(random, 0, 0, 10);
    random.pushInt(99, 100);
    random.pushInt(0, 100);
    random.pushInt(0, 100);
    LevelReel reel({kAllLevels, true, 90, 5}, random);
    reel.pressStop();  // ignored: the buttons are not enabled yet
    EXPECT_FALSE(reel.finished());
    std::set<std::int64_t> shownAt, hiddenAt;
    while (reel.nextDelay()) {
        reel.step();
        if (!reel.frame().correcting)
            continue;
        (reel.correctingShown() ? shownAt : hiddenAt).insert(reel.elapsedMs());
    }
    ASSERT_FALSE(shownAt.empty());
    ASSERT_FALSE(hiddenAt.empty());
    const std::int64_t start = *shownAt.begin();
    for (std::int64_t t : shownAt)
        EXPECT_EQ(((t - start) / 500) % 2, 0);
    for (std::int64_t t : hiddenAt)
        EXPECT_EQ(((t - start) / 500) % 2, 1);
    EXPECT_EQ(reel.finalLevel(), 6);
}

TEST(LevelReelTest, WindowCoordinatesAreStoredOnlyInRange) {
    EXPECT_FALSE(StorableReelCoordinate(-1));
    EXPECT_TRUE(StorableReelCoordinate(0));
    EXPECT_TRUE(StorableReelCoordinate(32766));
    EXPECT_FALSE(StorableReelCoordinate(32767));
}

}  // namespace
}  // namespace zephron::pennant
