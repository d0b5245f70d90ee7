/*
 * Checks the game's start-up rules. DecideHandOver picks the ranking or replay tool for a data
 * file named on the command line. StartUp tries that hand-over before it asks the single-instance
 * guard or reads the settings. CompleteStartUp and ShutDown later write the version and player
 * slots. ApplySettings carries stored choices into a GameEngine's state, turning sizes and colours
 * that are out of range into the first choice. Each fixture test works on its own temporary
 * settings folder.
 */
#include "core/startup_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_engine.h"
#include "core/settings_engine.h"
#include "core/virtual_clock.h"
#include "settings_fixture.h"

using namespace zephron::core;

namespace zephron {
namespace {

using testing::ReadBytes;
using testing::SlotOf;
using testing::TempFolder;
using testing::TextSlot;

// The rows show that the last argument that is not blank decides. Its extension, in any case,
// sends .rnk and .rk2 to the ranking tool and .rpy to the replay tool. Surrounding spaces are
// trimmed, trailing blank arguments are dropped and the remaining arguments follow "--". So
// {"a.rnk", "b.rpy"} goes to the replay tool, while {"b.rpy", "a.txt"}, ".rk3" and "RNK" with no
// dot start the game.
TEST(HandOver, ADataFileOnTheCommandLineGoesToItsTool) {
    // The folder holds non-ASCII characters, and the expected tool paths are built from it by
    // InFolder; they must match the paths DecideHandOver builds.
    const std::string folder = "/opt/ザルバト";
    const std::string rankingTool = testing::InFolder(folder, kRankingToolName);
    const std::string replayTool = testing::InFolder(folder, kReplayToolName);
    const struct {
        std::vector<std::string> arguments;
        std::string program;  // empty: the game starts
        // The exact argument list the tool should receive, with "--" first.
        std::vector<std::string> handed;
    } cases[] = {
        {{"ZEPHRON.RNK"}, rankingTool, {"--", "ZEPHRON.RNK"}},
        {{"/home/me/best.rnk"}, rankingTool, {"--", "/home/me/best.rnk"}},
        {{"/home/me/all.Rk2"}, rankingTool, {"--", "/home/me/all.Rk2"}},
        {{"/home/me/My Games/game 1.rpy"}, replayTool, {"--", "/home/me/My Games/game 1.rpy"}},
        {{"C:\\My Files\\試合.RPY"}, replayTool, {"--", "C:\\My Files\\試合.RPY"}},
        {{"  /tmp/a.RNK  "}, rankingTool, {"--", "/tmp/a.RNK"}},
        {{"/tmp/a.RNK", " "}, rankingTool, {"--", "/tmp/a.RNK"}},
        {{"-rf.rpy"}, replayTool, {"--", "-rf.rpy"}},  // a name that looks like an option
        {{"/tmp/My", "Files/a.rnk"}, rankingTool, {"--", "/tmp/My", "Files/a.rnk"}},
        {{"a.rnk", "b.rpy"}, replayTool, {"--", "a.rnk", "b.rpy"}},
        {{"$(reboot).rpy"}, replayTool, {"--", "$(reboot).rpy"}},
        {{".RNK"}, rankingTool, {"--", ".RNK"}},
        {{}, "", {}},
        {{"  "}, "", {}},
        {{"RNK"}, "", {}},
        {{"/tmp/a.rnkx"}, "", {}},
        {{"/tmp/a.rnk.txt"}, "", {}},
        {{"b.rpy", "a.txt"}, "", {}},
        {{"/tmp/ZEPHRON.SAV"}, "", {}},
        {{"/tmp/a.rk3"}, "", {}},
    };
    for (const auto& c : cases) {
        const auto handOver = DecideHandOver(c.arguments, folder);
        // The first argument, or "(none)", labels any failing expectation so the row can be found.
        const std::string line = c.arguments.empty() ? "(none)" : c.arguments.front();
        if (c.program.empty()) {
            EXPECT_FALSE(handOver) << line;
            continue;
        }
        // ASSERT ends this test before the dereferences below when no hand-over was made.
        ASSERT_TRUE(handOver) << line;
        EXPECT_EQ(handOver->program, c.program) << line;
        EXPECT_EQ(handOver->arguments, c.handed) << line;
    }
}

// Counts every acquire call in asked and always answers with the value given at construction;
// false makes StartUp behave as if another copy held the lock.
class FakeGuard final : public InstanceGuard {
  public:
    explicit FakeGuard(bool free) : free_(free) {}
    bool acquire() override {
        ++asked;
        return free_;
    }
    int asked = 0;

  private:
    bool free_;
};

// Each test gets a fresh temporary folder, an unread Settings on it with current version "1.00",
// and a prompter that records every message shown.
class StartUpTest : public ::testing::Test {
  protected:
    TempFolder temp;
    Settings settings{temp.folder(), "1.00"};
    RecordingPrompter prompter;
};

// A ".rk2" argument is enough for a hand-over, and the tool is looked for in the settings folder.
// The guard is never asked and no settings file is created, so a hand-over costs neither the lock
// nor a write.
TEST_F(StartUpTest, AHandOverTouchesNeitherTheLockNorTheSettings) {
    FakeGuard guard(true);
    const StartUpResult result = StartUp({"/tmp/x.rk2"}, settings, guard, prompter);
    EXPECT_EQ(result.outcome, StartUpOutcome::HandOver);
    ASSERT_TRUE(result.handOver);
    EXPECT_EQ(result.handOver->program, temp.file(kRankingToolName));
    EXPECT_EQ(guard.asked, 0);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
}

// With the guard taken, exactly one error message with an Ok button is shown and the settings file
// is still absent, so the guard is checked before the settings are read.
TEST_F(StartUpTest, ASecondStartIsRefusedWithTheMessage) {
    FakeGuard guard(false);
    const StartUpResult result = StartUp({}, settings, guard, prompter);
    EXPECT_EQ(result.outcome, StartUpOutcome::AlreadyRunning);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "既に起動されています");
    EXPECT_EQ(prompter.shown[0].title, "ザルバト");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::Ok);
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
}

// A blank argument means no hand-over, so the guard is asked once and a new settings file is
// written with 35 defaults; at 128 bytes per slot the file is 35 × 128 = 4480 bytes.
TEST_F(StartUpTest, TheGameRunsWithItsSettingsReadThenStoresVersionAndPlayer) {
    FakeGuard guard(true);
    const StartUpResult result = StartUp({"   "}, settings, guard, prompter);
    EXPECT_EQ(result.outcome, StartUpOutcome::Run);
    EXPECT_EQ(guard.asked, 1);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(result.settings.defaultsWritten.size(), 35u);
    EXPECT_TRUE(result.settings.playerIsVisitor);
    EXPECT_EQ(ReadBytes(settings.path()).size(), 35u * 128);

    // A new version is remembered once the notices are done with.
    ASSERT_TRUE(settings.write(setting::Version, "0.99"));
    Settings next(temp.folder(), "1.00");
    next.read();
    EXPECT_TRUE(next.versionChanged());
    // CompleteStartUp writes the current version into its slot.
    ASSERT_TRUE(CompleteStartUp(next));
    EXPECT_EQ(SlotOf(ReadBytes(settings.path()), setting::Version), TextSlot(27, "1.00"));

    // Closing stores the player code in its own slot.
    const auto before = ReadBytes(settings.path());
    ASSERT_TRUE(ShutDown(next, 17));
    auto expected = before;
    const auto slot = TextSlot(2, "17");
    // Slot index 1 starts at byte 128; every other byte must stay as it was.
    std::copy(slot.begin(), slot.end(), expected.begin() + 128);
    EXPECT_EQ(ReadBytes(settings.path()), expected);
}

// The title is the fixed program name, " Ver" and the version text, so the version text must not
// be empty.
TEST(VersionText, IsWhatTheTitleShows) {
    const std::string version = CurrentVersionText();
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(ProgramTitle(), "ザルバト Ver" + version);
}

// The program's main window loads the same choices through the same function: a size or colour
// out of range becomes the first choice, and only "1" turns the panic mode on.
TEST_F(StartUpTest, StoredSettingsOutOfRangeReachTheEngineAsTheFirstChoice) {
    VirtualClock clock;
    SilentSound sound;
    SeededRandom random(1);
    // The one virtual clock is passed twice, so both time sources of the engine share it;
    // LoadWindow runs before any settings are applied.
    GameEngine engine({clock, clock, sound, prompter, random});
    engine.LoadWindow();
    settings.read();
    ASSERT_TRUE(settings.writeNumber(setting::BallSize, 3));
    ApplySettings(settings, engine);
    // An in-range size passes through as stored.
    ASSERT_EQ(engine.state().ballSize, 3);

    ASSERT_TRUE(settings.writeNumber(setting::BallSize, 9));
    ASSERT_TRUE(settings.writeNumber(setting::BallColour, 0));
    ASSERT_TRUE(settings.writeNumber(setting::PanicMode, 2));
    // StoredChoicesFrom returns the raw stored size 9, so the range check happens in
    // ApplySettings; a stored 2 reads as false.
    const StoredChoices read = StoredChoicesFrom(settings);
    EXPECT_EQ(read.ballSize, 9);
    EXPECT_FALSE(read.panic);
    ApplySettings(settings, engine);
    // Size 9 falls back to 1 and colour 0 to white, 16777215, the first choices; panic 2 ends as
    // 0.
    EXPECT_EQ(engine.state().ballSize, 1);
    EXPECT_EQ(engine.state().ballColour, 16777215);  // white
    EXPECT_EQ(engine.state().panicMode, 0);
}

TEST_F(StartUpTest, StoredSettingsReachTheEngine) {
    VirtualClock clock;
    SilentSound sound;
    SeededRandom random(1);
    GameEngine engine({clock, clock, sound, prompter, random});
    engine.LoadWindow();

    settings.read();
    ASSERT_TRUE(settings.writeNumber(setting::BallSize, 5));
    ASSERT_TRUE(settings.writeNumber(setting::BallColour, 2));
    ASSERT_TRUE(settings.writeNumber(setting::Background, 3));
    ASSERT_TRUE(settings.writeFlag(setting::Comment, true));
    ASSERT_TRUE(settings.writeFlag(setting::Sound, true));
    ASSERT_TRUE(settings.writeFlag(setting::RecordResults, true));
    ASSERT_TRUE(settings.writeFlag(setting::PanicMode, false));
    ASSERT_TRUE(settings.writeFlag(setting::Level7, true));
    ApplySettings(settings, engine);

    const GameState& s = engine.state();
    EXPECT_EQ(s.ballSize, 5);
    // Stored colour 2 reaches the engine as 0.
    EXPECT_EQ(s.ballColour, 0);  // black
    EXPECT_EQ(s.backgroundColour, 3);
    EXPECT_EQ(s.commentOn, 1);
    EXPECT_EQ(s.soundOn, 1);
    EXPECT_EQ(s.recordResults, 1);
    EXPECT_EQ(s.panicMode, 0);
    // Only the level that was written is unlocked.
    EXPECT_TRUE(s.unlockedLevels[7]);
    EXPECT_FALSE(s.unlockedLevels[6]);

    // Defaults: the smallest white ball, sound and comment off, panic on.
    Settings defaults(temp.file("elsewhere"), "1.00");
    ApplySettings(defaults, engine);
    // s is a reference to the engine state, so it already shows the values from the second
    // ApplySettings.
    EXPECT_EQ(s.ballSize, 1);
    EXPECT_EQ(s.ballColour, 16777215);
    EXPECT_EQ(s.commentOn, 0);
    EXPECT_EQ(s.soundOn, 0);
    EXPECT_EQ(s.panicMode, 1);
    EXPECT_FALSE(s.unlockedLevels[7]);
}

}  // namespace
}  // namespace zephron
