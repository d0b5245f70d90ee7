// The pitch-kind dialog's rules: what it shows, what clicks and keys change, OK and Cancel.
#include <gtest/gtest.h>

#include "core/pitch_tables.h"
#include "ui/training_selection.h"

using namespace zephron::core;
using namespace zephron::ui;

namespace zephron::ui {
namespace {

// Entries 1 to 5 are true and 0 and 6 to 10 are false, yet the options test expects option 0 (own
// choice) to stay enabled, so entry 0 does not gate it.
constexpr std::array<bool, 11> kFirstFive{false, true,  true,  true,  true, true,
                                          false, false, false, false, false};

// Builds a PitchRecord in the order speed, stops, special, narrowing each to 16 bits; the values
// used here are small, so narrowing never changes them.
PitchRecord pitch(int speed, int stops, int special) {
    return {static_cast<std::int16_t>(speed), static_cast<std::int16_t>(stops),
            static_cast<std::int16_t>(special)};
}

// An all-zero pitch with no level starts on the own-choice option, and every label shows the
// code-0 wording.
TEST(TrainingSelection, FreshDialogShowsTheStraightBall) {
    TrainingSelection t(pitch(0, 0, 0), 0, 0, kFirstFive);
    EXPECT_EQ(t.option(), TrainingSelection::kOwnChoice);
    EXPECT_EQ(t.speedLabel(), "ノーマル");
    EXPECT_EQ(t.stopLabel(), "なし");
    EXPECT_EQ(t.specialLabel(), "なし");
    EXPECT_EQ(t.kyushuText(), "ただの棒球");
    EXPECT_FALSE(t.honki());
    EXPECT_FALSE(t.last());
    EXPECT_FALSE(t.speedRed());
    EXPECT_EQ(t.choice().level, 0);
}

// The serious offset is 10: speed index 1 is stored as 11 while the box is checked and goes back
// to 1 when it is unchecked, and only the stored speed turns the label red.
TEST(TrainingSelection, HonkiAddsAndRemovesTheSeriousOffset) {
    TrainingSelection t(pitch(0, 0, 0), 0, 0, kFirstFive);
    t.clickSpeed(1);  // ハイスピード
    t.setHonki(true);
    EXPECT_EQ(t.choice().pitch.speedType, 11);
    EXPECT_EQ(t.choice().seriousFlag, 1);
    EXPECT_TRUE(t.speedRed());
    // On the own-choice option the pitch-kind text is the pitch's own name, built from the stored
    // (offset) record.
    EXPECT_EQ(t.kyushuText(), PitchName(t.choice().pitch));
    t.setHonki(false);
    EXPECT_EQ(t.choice().pitch.speedType, 1);
    EXPECT_EQ(t.choice().seriousFlag, 0);
    EXPECT_FALSE(t.speedRed());
    // A speed chosen while the box is checked is serious at once.
    t.setHonki(true);
    // A click while the box is checked gets the offset at once: index 6 is stored as 16.
    t.clickSpeed(6);
    EXPECT_EQ(t.choice().pitch.speedType, 16);
}

// A stored speed of 12 shows as index 2 with the box checked, while the stored record keeps the 12
// unchanged.
TEST(TrainingSelection, SeriousPitchLoadsWithTheBoxChecked) {
    TrainingSelection t(pitch(12, 2, 5), 0, 1, kFirstFive);
    EXPECT_EQ(t.speedIndex(), 2);
    EXPECT_TRUE(t.honki());
    EXPECT_TRUE(t.speedRed());
    EXPECT_TRUE(t.last());
    EXPECT_EQ(t.choice().pitch, pitch(12, 2, 5));
    EXPECT_EQ(t.choice().seriousFlag, 1);
    EXPECT_EQ(t.stopLabel(), "２回ストップ");
    EXPECT_EQ(t.specialLabel(), "戻るワープ");
}

TEST(TrainingSelection, LevelOptionNamesTheLevelAndLocksTheKinds) {
    // All eleven entries are true, so every level option can be picked.
    std::array<bool, 11> all{};
    all.fill(true);
    TrainingSelection t(pitch(13, 0, 0), 1, 0, all);
    for (const auto& [level, name] : std::initializer_list<std::pair<int, const char*>>{
             {1, "レベル１"}, {7, "レベル７"}, {10, "レベル１０"}}) {
        t.selectOption(level);
        EXPECT_EQ(t.kyushuText(), name);
        EXPECT_EQ(t.choice().level, level);
        EXPECT_FALSE(t.kindsEnabled());
        EXPECT_FALSE(t.speedRed()) << "level names are black even for a serious own choice";
    }
    // Going back to own choice unlocks the kinds again, and the serious speed 13 turns the label
    // red once more.
    t.selectOption(TrainingSelection::kOwnChoice);
    EXPECT_TRUE(t.kindsEnabled());
    EXPECT_EQ(t.choice().level, 0);
    EXPECT_TRUE(t.speedRed());
    EXPECT_EQ(t.kyushuText(), PitchName(pitch(13, 0, 0)));
}

// Options 0 to 5 are enabled and 6 to 10 are not; picking the disabled level 7 is ignored, and the
// option stays on own choice.
TEST(TrainingSelection, OptionsFollowThePlayableLevels) {
    TrainingSelection t(pitch(0, 0, 0), 0, 0, kFirstFive);
    for (int n = 0; n <= 10; ++n)
        EXPECT_EQ(t.optionEnabled(n), n <= 5) << n;
    t.selectOption(7);
    EXPECT_EQ(t.option(), TrainingSelection::kOwnChoice);
}

TEST(TrainingSelection, CancelRestoresThePitchButKeepsTheLevel) {
    // Level 7 is made playable so that selecting it takes effect.
    std::array<bool, 11> seven = kFirstFive;
    seven[7] = true;
    TrainingSelection t(pitch(3, 1, 2), 0, 0, seven);
    // The speed change comes before the level pick, and cancel undoes it while leaving level 7
    // selected.
    t.clickSpeed(4);
    t.selectOption(7);
    t.cancel();
    EXPECT_EQ(t.choice().pitch, pitch(3, 1, 2));
    EXPECT_EQ(t.choice().level, 7);
}

// Choosing own choice again takes a new cancel copy: speed 4 (set before level 2) becomes the
// restore point, so cancel undoes only the later stop click and leaves pitch(4, 0, 0).
TEST(TrainingSelection, ChoosingOwnChoiceAgainRenewsTheCancelCopy) {
    TrainingSelection t(pitch(0, 0, 0), 0, 0, kFirstFive);
    t.clickSpeed(4);
    t.selectOption(2);
    t.selectOption(TrainingSelection::kOwnChoice);
    t.clickStop(3);
    t.cancel();
    EXPECT_EQ(t.choice().pitch, pitch(4, 0, 0));
}

TEST(TrainingSelection, KeysSelectPlayableLevelsAndMoveToOk) {
    struct Case {
        char key;
        int option;  // the option selected afterwards, starting from level 2
    };
    // '*' selects own choice and a digit selects its level only when that level is playable; '7'
    // is not playable, and '0', 'a' and Enter leave level 2 unchanged. Every one of these keys
    // moves focus to OK.
    const Case cases[] = {{'*', 0}, {'3', 3}, {'5', 5}, {'7', 2}, {'0', 2}, {'a', 2}, {'\r', 2}};
    for (const Case& c : cases) {
        // A fresh dialog for each case, so one key's effect cannot carry over into the next.
        TrainingSelection t(pitch(0, 0, 0), 0, 0, kFirstFive);
        t.selectOption(2);
        EXPECT_EQ(t.typed(c.key), TrainingSelection::KeyAction::FocusOk) << c.key;
        EXPECT_EQ(t.option(), c.option) << c.key;
    }
    TrainingSelection t(pitch(0, 0, 0), 0, 0, kFirstFive);
    // Escape closes the dialog instead of moving focus.
    EXPECT_EQ(t.escape(), TrainingSelection::KeyAction::Close);
}

TEST(TrainingSelection, OkTextNamesTheLevelWithAFullWidthColon) {
    TrainingSelection t(pitch(0, 0, 0), 0, 0, kFirstFive);
    // With no level chosen the OK text is empty; with a level chosen it has a full-width colon but
    // a half-width digit.
    EXPECT_EQ(t.okLevelText(), "");
    t.selectOption(4);
    EXPECT_EQ(t.okLevelText(), "レベル：4");
}

// Checking the last-ball box sets the chance-ball flag to 1, and the stop and special codes are
// stored exactly as clicked.
TEST(TrainingSelection, LastBallAndStopAndSpecialClicks) {
    TrainingSelection t(pitch(0, 0, 0), 0, 0, kFirstFive);
    t.setLast(true);
    t.clickStop(3);
    t.clickSpecial(9);
    EXPECT_EQ(t.choice().chanceBall, 1);
    EXPECT_EQ(t.choice().pitch, pitch(0, 3, 9));
    EXPECT_EQ(t.stopLabel(), "３回ストップ");
    EXPECT_EQ(t.specialLabel(), "２回戻るワープ");
    EXPECT_EQ(t.kyushuText(), PitchName(t.choice().pitch));
}

TEST(TrainingSelection, OptionCaptions) {
    // Level captions use full-width digits up to 9, but level 10 is written in ASCII, even though
    // FullWidthNumber(10) gives two full-width digits.
    EXPECT_EQ(TrainingSelection::optionCaption(0), "球種選択");
    EXPECT_EQ(TrainingSelection::optionCaption(9), "レベル９");
    EXPECT_EQ(TrainingSelection::optionCaption(10), "レベル10");
    EXPECT_EQ(FullWidthNumber(10), "１０");
}

}  // namespace
}  // namespace zephron::ui
