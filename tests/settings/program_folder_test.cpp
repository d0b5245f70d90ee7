#include "core/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings_store.h"

using namespace zephron::core;

namespace zephron {
namespace {

std::string underCurrent(const char* relative) {
    return (std::filesystem::current_path() / relative).lexically_normal().string();
}

TEST(ProgramFolder, IsTheExecutablesFolderUnlessZephronHomeNamesOne) {
    const struct {
        const char* executable;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/opt/zephron/bin/zephron", nullptr, "/opt/zephron/bin"},
        {"/opt/zephron/bin/zephron", "", "/opt/zephron/bin"},
        {"/opt/zephron/bin/zephron", "/srv/zephron", "/srv/zephron"},
        {"/opt/zephron/bin/zephron", "/srv/zephron/", "/srv/zephron"},
        {"/opt/zephron/bin/../bin/zephron", nullptr, "/opt/zephron/bin"},
        {"/opt/My Games/ザルバト/zephron", nullptr, "/opt/My Games/ザルバト"},
        {"/opt/zephron/bin/zephron", "/home/me/ザルバト データ", "/home/me/ザルバト データ"},
        {"/opt/zephron/bin/zephron", "data", underCurrent("data")},
        {"build/zephron", nullptr, underCurrent("build")},
        {"zephron", nullptr, std::filesystem::current_path().string()},
        {"/zephron", nullptr, "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFolder(c.executable, c.home), c.folder)
            << c.executable << " / " << (c.home ? c.home : "-");
}

TEST(ProgramFolder, HoldsTheSettingsFileAndEveryDefaultDataFile) {
    const std::string folder = ProgramFolder("/usr/games/zephron", "/var/games/ザルバト");
    const Settings settings(folder, "1.00");
    EXPECT_EQ(settings.path(), "/var/games/ザルバト/ZEPHRON.INI");
    EXPECT_EQ(settings.rankingPath(), "/var/games/ザルバト/ZEPHRON.RNK");
    EXPECT_EQ(settings.allTimeRankingPath(), "/var/games/ザルバト/ZEPHRON.RK2");
    EXPECT_EQ(settings.playerFilePath(), "/var/games/ザルバト/PLAYER.DAT");
    EXPECT_EQ(settings.pennantPath(), "/var/games/ザルバト/ZEPHRON.SAV");
    EXPECT_EQ(settings.replayPath(), "/var/games/ザルバト/ZEPHRON.RPY");
    EXPECT_EQ(settings.pitcherPath(), "/var/games/ザルバト/ZEPHRON.PIT");
    EXPECT_EQ(settings.opponentListPath(), "/var/games/ザルバト/IPADRS.DAT");
}

TEST(ProgramFolder, TheRunningProgramIsFoundWithoutItsFolderOnTheCommandLine) {
    const std::string self = RunningExecutablePath("settings_tests");
    EXPECT_TRUE(std::filesystem::path(self).is_absolute()) << self;
    EXPECT_TRUE(std::filesystem::exists(self)) << self;
}

}  // namespace
}  // namespace zephron
