/*
 * Keeps a held flag and the last release time for each key; press drops a press that comes while
 * the key is still held or right after its release, and release records the time that press
 * compares against.
 */
#include "ui/key_repeat_filter.h"

namespace zephron::ui {

bool KeyRepeatFilter::press(int key, std::uint64_t time, bool markedAutoRepeat) {
    KeyState& k = keys_[key];
    const bool wasHeld = k.held;
    // Example: a release at 1000 and a press at 1002 give 2 <= kRepeatGapMs, so they are one held
    // key; a press at 1003 is the player's. A time of 0 on either side turns this check off, and
    // time >= releasedAt keeps the unsigned subtraction from wrapping.
    const bool pairedWithRelease =
        k.releasedAt != 0 && time != 0 && time >= k.releasedAt && time - k.releasedAt <= kRepeatGapMs;
    k.held = true;
    k.releasedAt = 0;
    return !markedAutoRepeat && !wasHeld && !pairedWithRelease;
}

bool KeyRepeatFilter::release(int key, std::uint64_t time, bool markedAutoRepeat) {
    if (markedAutoRepeat)
        return false;
    KeyState& k = keys_[key];
    k.held = false;
    k.releasedAt = time;
    return true;
}

void KeyRepeatFilter::forgetHeldKeys() {
    keys_.clear();
}

bool KeyRepeatFilter::held(int key) const {
    const auto it = keys_.find(key);
    return it != keys_.end() && it->second.held;
}

}  // namespace zephron::ui
