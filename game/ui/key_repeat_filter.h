// Tells a key the player pressed from one the keyboard's auto-repeat made up.
//
// Holding a key down makes the X server send release/press pairs; Qt marks a pair as
// auto-repeat only when both halves are already queued, so a pair that arrives split looks
// like the key was let go and pressed again, and holding space would ready, throw and swing.
// The pair's two events carry the same server time, which no human release-and-press can.
// Wayland and Windows repeat with presses only; those are caught by the key still being held.
#pragma once

#include <cstdint>
#include <map>

namespace zephron::ui {

class KeyRepeatFilter {
  public:
    // A release followed this closely (ms) by a press of the same key is one held key.
    static constexpr std::uint64_t kRepeatGapMs = 2;

    // True when the press is the player's; false for a repeat. `time` 0 means not known.
    bool press(int key, std::uint64_t time, bool markedAutoRepeat);
    // True when the release is the player's (it is passed on even when a repeat pair may
    // follow: the press half is then dropped).
    bool release(int key, std::uint64_t time, bool markedAutoRepeat);
    // The window lost the keyboard: releases that happen elsewhere never arrive.
    void forgetHeldKeys();

    bool held(int key) const;

  private:
    struct KeyState {
        bool held = false;
        std::uint64_t releasedAt = 0;  // 0: not released since it was last pressed
    };
    std::map<int, KeyState> keys_;
};

}  // namespace zephron::ui
