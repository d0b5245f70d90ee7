// The engine's settings keeper on the settings file keeps the restart rule, the unlocked levels
// and the replay path there.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings_engine.h"
#include "core/settings_keys.h"
#include "settings_fixture.h"

using namespace zephron::core;

namespace zephron::testing {
namespace {

namespace fs = std::filesystem;

// The keeper reports level 3's restart rule only once the stored row is switched on. It then
// records an unlock and a replay path, and a Settings that rereads the folder after the first one
// is gone finds both in the file.
TEST(StoredSettingsKeeper, UnlocksAndTheReplayPathAreStoredAndRestartRulesRead) {
    // The process id keeps concurrent runs from sharing one folder.
    const fs::path folder = fs::temp_directory_path() / ("zephron-keeper-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        Settings settings(folder.string(), "1.00");
        settings.read();
        StoredSettingsKeeper keeper(settings);
        EXPECT_FALSE(keeper.restartRule(3)) << "restart off: no rule";
        RestartRecord row = settings.restartRecord(3);
        row.on = 1;
        row.thresholds[4] = 77;  // after ball 5
        ASSERT_TRUE(settings.writeRestart(row));
        const auto rule = keeper.restartRule(3);
        ASSERT_TRUE(rule);
        // thresholds[4] is the fifth threshold, so the rule reports it at index 5.
        EXPECT_EQ((*rule)[5], 77);

        keeper.levelUnlocked(UnlockTable().front());
        keeper.replayPathUsed(testing::AbsoluteTestPath("/tmp/game.rpy"));
    }
    Settings reread(folder.string(), "1.00");
    reread.read();
    EXPECT_TRUE(reread.unlockedLevels()[UnlockTable().front().level]);
    EXPECT_EQ(reread.text(setting::ReplayPath), testing::AbsoluteTestPath("/tmp/game.rpy"));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zephron::testing
