// Held keys on each desktop: the X server's release/press pairs (marked or not), Wayland's and
// Windows' repeated presses, and quick real presses that must all count.
#include "ui/key_repeat_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zephron::ui {
namespace {

// These are the key codes as the filter receives them; 0x01000004 is Qt's code for Return.
constexpr int kSpace = 0x20;
constexpr int kReturn = 0x01000004;

// One event fed to the filter: a press when down, otherwise a release. It carries the key, its
// time stamp (0 when unknown), whether Qt marked it as auto-repeat, and whether the filter must
// pass it.
struct Step {
    bool down;
    int key;
    std::uint64_t time;
    bool marked;
    bool passes;
};

struct Case {
    std::string name;
    std::vector<Step> steps;
};

TEST(KeyRepeatFilter, PassesOnlyWhatThePlayerPressed) {
    // In the first case, a release and a press that share a stamp (1500) pass the release and hold
    // back the press. The press at 1534, one after its release, is also held back, while in the
    // quick taps a press three after its release (1150, 1153) passes.
    const std::vector<Case> cases = {
        {"X11 pair not marked: same time on both halves",
         {{true, kSpace, 1000, false, true},
          {false, kSpace, 1500, false, true},
          {true, kSpace, 1500, false, false},
          {false, kSpace, 1533, false, true},
          {true, kSpace, 1534, false, false},
          {false, kSpace, 2000, false, true}}},
        {"X11 pair marked by Qt",
         {{true, kSpace, 1000, false, true},
          {false, kSpace, 1500, true, false},
          {true, kSpace, 1500, true, false},
          {false, kSpace, 1800, false, true}}},
        {"presses only (Wayland, Windows), marked or not",
         {{true, kSpace, 1000, false, true},
          {true, kSpace, 1500, true, false},
          {true, kSpace, 1533, false, false},
          {false, kSpace, 1600, false, true}}},
        {"quick real taps count",
         {{true, kSpace, 1000, false, true},
          {false, kSpace, 1060, false, true},
          {true, kSpace, 1100, false, true},
          {false, kSpace, 1150, false, true},
          {true, kSpace, 1153, false, true}}},
        {"another key's release does not pair",
         {{true, kSpace, 1000, false, true},
          {false, kSpace, 1100, false, true},
          {true, kReturn, 1100, false, true},
          {false, kReturn, 1200, false, true},
          {true, kSpace, 1200, false, true}}},
        {"no time known: a release and a press are real",
         {{true, kSpace, 0, false, true}, {false, kSpace, 0, false, true}, {true, kSpace, 0, false, true}}},
    };
    for (const Case& c : cases) {
        // A new filter for each case, so no held key carries over from the case before.
        KeyRepeatFilter filter;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const bool passed =
                s.down ? filter.press(s.key, s.time, s.marked) : filter.release(s.key, s.time, s.marked);
            // The step is reported counting from 1, as the cases are read.
            EXPECT_EQ(passed, s.passes) << c.name << ", step " << i + 1;
        }
    }
}

TEST(KeyRepeatFilter, ForgettingHeldKeysLetsTheNextPressThrough) {
    KeyRepeatFilter filter;
    ASSERT_TRUE(filter.press(kSpace, 1000, false));
    EXPECT_TRUE(filter.held(kSpace));
    // forgetHeldKeys clears the held state, so the next press of a key that was never released
    // passes as a new one.
    filter.forgetHeldKeys();  // released while another window had the keyboard
    EXPECT_FALSE(filter.held(kSpace));
    EXPECT_TRUE(filter.press(kSpace, 5000, false));
}

}  // namespace
}  // namespace zephron::ui
