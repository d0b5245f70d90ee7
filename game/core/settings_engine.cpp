#include "core/settings_engine.h"

namespace zephron::core {

void ApplySettings(const Settings& settings, GameEngine& engine) {
    engine.setBallSize(settings.ballSize());
    engine.setBallColour(settings.ballColour());
    engine.setBackground(settings.background());
    engine.setComment(settings.commentOn());
    engine.setSoundOn(settings.soundOn());
    engine.setUnlockedLevels(settings.unlockedLevels());
    GameState& state = engine.state();
    state.recordResults = settings.recordResults() ? 1 : 0;
    state.panicMode = static_cast<std::int16_t>(settings.panicMode());
}

}  // namespace zephron::core
