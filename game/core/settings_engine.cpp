/*
 * Carries the stored settings into the game engine: StoredChoicesFrom reads them into a
 * StoredChoices, Clamped resets out-of-range display values, and ApplyChoices pushes each choice
 * through the engine's setters. StoredSettingsKeeper works the other way, answering the engine's
 * restart queries and writing unlocks and the replay path it reports into the settings file.
 */
#include "core/settings_engine.h"

#include "core/settings_keys.h"

namespace zephron::core {

StoredChoices StoredChoicesFrom(const Settings& settings) {
    StoredChoices c;
    c.ballSize = settings.ballSize();
    c.ballColour = settings.ballColour();
    c.background = settings.background();
    c.comment = settings.commentOn();
    c.sound = settings.soundOn();
    c.recordResults = settings.recordResults();
    c.panic = settings.panicMode() == 1;
    c.unlockedLevels = settings.unlockedLevels();
    return c;
}

StoredChoices Clamped(StoredChoices c) {
    // Any value outside 1..last falls back to 1, e.g. a ball size of 0 or 7 becomes 1; flags and
    // unlocked levels pass unchanged.
    const auto within = [](int value, int last) { return value >= 1 && value <= last ? value : 1; };
    c.ballSize = within(c.ballSize, 5);
    c.ballColour = within(c.ballColour, 3);
    c.background = within(c.background, 3);
    return c;
}

void ApplyChoices(const StoredChoices& choices, GameEngine& engine) {
    const StoredChoices c = Clamped(choices);
    engine.setBallSize(c.ballSize);
    engine.setBallColour(c.ballColour);
    engine.setBackground(c.background);
    engine.setUnlockedLevels(c.unlockedLevels);
    engine.setComment(c.comment);
    engine.setRecordResults(c.recordResults);
    engine.setPanicMode(c.panic);
    engine.setSoundOn(c.sound);
}

void ApplySettings(const Settings& settings, GameEngine& engine) {
    ApplyChoices(StoredChoicesFrom(settings), engine);
}

void StoredSettingsKeeper::replayPathUsed(const std::string& path) {
    // Settings::write may store the path relative to the program folder when it is too long for
    // its slot.
    settings_.write(setting::ReplayPath, path);
}

}  // namespace zephron::core
