/*
 * Derives every menu flag from GameState and the hold on input, and keeps no state of its own.
 * Calling it again after any change gives the current view.
 */
#include "core/menu_rules.h"

namespace zephron::core {

// Checking the range before indexing keeps unlockedLevels within 0-10. Level 0 always fails.
bool LevelPlayable(const GameState& s, int level) {
    return level >= 1 && level <= 10 && (level <= 5 || s.unlockedLevels[level]);
}

MenuView MenusFor(const GameState& s, bool held) {
    const GameState::Allowed& a = s.allowed;
    MenuView m;
    // Slot 0 is filled as well and always comes out disabled.
    for (int level = 0; level <= 10; ++level) {
        m.levelEnabled[level] = LevelPlayable(s, level);
        m.levelChecked[level] = level == s.menuLevel;
    }
    m.resultRec = a.resultsChoice;
    m.resultShow = a.resultsChoice;
    m.oneReplay = a.oneBallReplay;
    m.replaySave = a.saveReplay;
    m.haikyu = a.perBallList && !a.replayShown;
    // A series keeps its files and the game's modes to itself until it is left.
    const bool series = s.gameMode == ModeSeries;
    m.file = !held && !a.replayShown && !series;
    m.game = !held && !a.replayShown && !series;
    m.orgPitch = a.originalPitcher && !a.replayShown;
    m.view = !held;
    m.tools = !held;
    m.help = !held;
    return m;
}

}  // namespace zephron::core
