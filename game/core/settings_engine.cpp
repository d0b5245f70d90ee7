#include "core/settings_engine.h"

#include "core/settings_keys.h"

namespace zephron::core {

void ApplySettings(const Settings& settings, GameEngine& engine) {
    engine.setBallSize(settings.ballSize());
    engine.setBallColour(settings.ballColour());
    engine.setBackground(settings.background());
    engine.setComment(settings.commentOn());
    engine.setSoundOn(settings.soundOn());
    engine.setUnlockedLevels(settings.unlockedLevels());
    engine.setRecordResults(settings.recordResults());
    engine.setPanicMode(settings.panicMode() != 0);
}

void StoredSettingsKeeper::replayPathUsed(const std::string& path) {
    settings_.write(setting::ReplayPath, path);
}

}  // namespace zephron::core
