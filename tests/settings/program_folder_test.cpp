/*
 * Checks how ProgramFolder chooses the folder a run keeps its files in, from the executable's path
 * and an optional home value. It also checks that a Settings built on that folder puts the
 * settings file and each default data file directly inside it, and that RunningExecutablePath
 * finds the running program from its bare name. The expected results are written per platform, so
 * separators and drive roots match what the system itself produces.
 */
#include "core/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings_store.h"

using namespace zephron::core;

namespace zephron {
namespace {

// Expected folder for a relative home or executable path: the test's working directory joined with
// it and normalised, so these cases hold wherever the test is started.
std::string underCurrent(const char* relative) {
    return (std::filesystem::current_path() / relative).lexically_normal().string();
}

// A null or empty home falls back to the executable's folder, and a set home wins. A trailing
// separator is dropped and '..' is resolved. On Windows, forward slashes come back as backslashes.
// A file at the root gives the root itself with its separator, '/' or 'C:\'.
TEST(ProgramFolder, IsTheExecutablesFolderUnlessZephronHomeNamesOne) {
    const struct {
        const char* executable;
        const char* home;
        std::string folder;
    } cases[] = {
#ifdef _WIN32
        {"C:\\Games\\zephron\\zephron.exe", nullptr, "C:\\Games\\zephron"},
        {"C:/Games/zephron/zephron.exe", "", "C:\\Games\\zephron"},
        {"C:\\Games\\zephron\\zephron.exe", "D:\\zephron", "D:\\zephron"},
        {"C:\\Games\\zephron\\zephron.exe", "D:\\zephron\\", "D:\\zephron"},
        {"C:\\Games\\zephron\\..\\zephron\\zephron.exe", nullptr, "C:\\Games\\zephron"},
        {"C:\\My Games\\ザルバト\\zephron.exe", nullptr, "C:\\My Games\\ザルバト"},
        {"C:\\Games\\zephron\\zephron.exe", "D:\\ザルバト データ", "D:\\ザルバト データ"},
        {"C:\\Games\\zephron\\zephron.exe", "data", underCurrent("data")},
        {"build\\zephron.exe", nullptr, underCurrent("build")},
        {"zephron.exe", nullptr, std::filesystem::current_path().string()},
        {"C:\\zephron.exe", nullptr, "C:\\"},
#else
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
#endif
    };
    // The failure message names the case, with '-' standing for a null home.
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFolder(c.executable, c.home), c.folder)
            << c.executable << " / " << (c.home ? c.home : "-");
}

TEST(ProgramFolder, HoldsTheSettingsFileAndEveryDefaultDataFile) {
#ifdef _WIN32
    const std::string home = "C:\\Games\\ザルバト";
    const std::string in = home + "\\";
#else
    const std::string home = "/var/games/ザルバト";
    const std::string in = home + "/";
#endif
    // Home is set, so the executable path plays no part. The folder comes back without a trailing
    // separator, which is why `in` adds one.
    const std::string folder = ProgramFolder("/usr/games/zephron", home.c_str());
    // The version string does not affect any of the paths checked here.
    const Settings settings(folder, "1.00");
    EXPECT_EQ(settings.path(), in + "ZEPHRON.INI");
    EXPECT_EQ(settings.rankingPath(), in + "ZEPHRON.RNK");
    EXPECT_EQ(settings.allTimeRankingPath(), in + "ZEPHRON.RK2");
    EXPECT_EQ(settings.playerFilePath(), in + "PLAYER.DAT");
    EXPECT_EQ(settings.pennantPath(), in + "ZEPHRON.SAV");
    EXPECT_EQ(settings.replayPath(), in + "ZEPHRON.RPY");
    EXPECT_EQ(settings.pitcherPath(), in + "ZEPHRON.PIT");
    EXPECT_EQ(settings.opponentListPath(), in + "IPADRS.DAT");
}

TEST(ProgramFolder, TheRunningProgramIsFoundWithoutItsFolderOnTheCommandLine) {
    // Only the bare program name is given, so the absolute path has to come from the system rather
    // than from the argument.
    const std::string self = RunningExecutablePath("settings_tests");
    EXPECT_TRUE(std::filesystem::path(self).is_absolute()) << self;
    EXPECT_TRUE(std::filesystem::exists(self)) << self;
}

}  // namespace
}  // namespace zephron
