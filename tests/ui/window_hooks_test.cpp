// The program's hooks keep the restart rule and the unlocked levels in the settings file.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/window_hooks.h"

using namespace zephron::app;
using namespace zephron::core;

namespace zephron::ui {
namespace {

namespace fs = std::filesystem;

TEST(WindowHooks, UnlocksAreStoredAndRestartRulesRead) {
    // The process id in the name keeps parallel runs apart, and any folder left by an earlier run
    // is removed first.
    const fs::path folder = fs::temp_directory_path() / ("zephron-hooks-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // Scoped so that the settings object and the hooks are destroyed before the file is read
        // back from disk.
        Settings settings(folder.string(), "1.00");
        settings.read();
        WindowHooks hooks;
        EXPECT_FALSE(hooks.restartRule(3)) << "no settings: no restart rule";
        hooks.useSettings(&settings);
        RestartRecord row = settings.restartRecord(3);
        row.on = 1;
        row.thresholds[4] = 77;  // after ball 5
        ASSERT_TRUE(settings.writeRestart(row));
        const auto rule = hooks.restartRule(3);
        ASSERT_TRUE(rule);
        // Threshold slot 4 reads back at position 5 of the rule, so the rule's positions run one
        // ahead of the stored slots.
        EXPECT_EQ((*rule)[5], 77);

        const UnlockRule& six = UnlockTable().front();
        hooks.levelUnlocked(six);
    }
    // A second reader sees the unlock, which shows that levelUnlocked wrote it to the settings
    // file.
    Settings reread(folder.string(), "1.00");
    reread.read();
    EXPECT_TRUE(reread.unlockedLevels()[UnlockTable().front().level]);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zephron::ui
