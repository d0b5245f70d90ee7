/*
 * Tests Settings, which reads the 35-slot settings file of a program folder, writes back a default
 * for each missing key, and serves typed values, unlocks, restart rules and data-file paths. Each
 * test builds a file byte by byte with the fixture and calls read() on a fresh Settings. It then
 * compares both the file's bytes and the accessors; SettingsReadResult reports whether the file
 * was found and which keys were written. Values changed through write, writeNumber, writeFlag,
 * writeRestart and storeUnlock are checked again through a second Settings reading the same file.
 * The last tests cover paths too long for a slot and AskStorablePath, which keeps asking until a
 * path can be stored or the dialog is cancelled.
 */
#include "core/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "core/sjis.h"
#include "settings_fixture.h"

using namespace zephron::core;

namespace zephron {
namespace {

using testing::DefaultRestartSlot;
using testing::Join;
using testing::ReadBytes;
using testing::RestartSlot;
using testing::SlotOf;
using testing::TempFolder;
using testing::TextSlot;
using testing::WriteBytes;

// Version given to every Settings here. It is key 27's default, and a different stored version
// counts as a change.
constexpr const char* kVersion = "1.23";

class SettingsStore : public ::testing::Test {
  protected:
    TempFolder temp;
    std::string ini = temp.file("ZEPHRON.INI");

    // A Settings on the test folder that has read nothing yet; each test calls read() itself,
    // sometimes with options.
    Settings fresh() const { return Settings(temp.folder(), kVersion); }
    std::string inFolder(const char* name) const { return temp.file(name); }

    // The value every key is written with when missing, spelt out from the file's description.
    std::map<int, std::string> defaults() const {
        // Path defaults are files directly in the program folder. Keys 11-20 are restart rows and
        // are not listed here.
        return {
            {1, inFolder("ZEPHRON.RNK")},
            {2, "0"},
            {3, "1"},
            {4, "1"},
            {5, "0"},
            {6, inFolder("ZEPHRON.SAV")},
            {7, "0"},
            {8, inFolder("PLAYER.DAT")},
            {9, inFolder("ZEPHRON.RK2")},
            {10, "0"},
            {21, "0"},
            {22, inFolder("ZEPHRON.RPY")},
            {23, "VIS000"},
            {24, "1"},
            {25, "0"},
            {26, inFolder("ZEPHRON.PIT")},
            {27, kVersion},
            {28, "0"},
            {29, "0"},
            {30, "0"},
            {31, "0"},
            {32, "0"},
            {33, "9135"},
            {34, "885"},
            {35, "1"},
        };
    }
    // The file a read of an empty folder must produce: default restart rows at keys 11-20 and
    // Shift-JIS text everywhere else, 35 * 128 = 4480 bytes in all.
    Bytes defaultFile() const {
        std::vector<Bytes> slots;
        const auto values = defaults();
        for (int key = 1; key <= 35; ++key)
            slots.push_back(key >= 11 && key <= 20 ? DefaultRestartSlot(key - 10)
                                                   : TextSlot(key, sjis::fromUtf8(values.at(key))));
        return Join(slots);
    }
    // Overwrites slot `key` at (key - 1) * 128; the file must already reach that far.
    void replaceSlot(Bytes& file, int key, const Bytes& slot) const {
        std::copy(slot.begin(), slot.end(), file.begin() + (key - 1) * 128);
    }
};

TEST_F(SettingsStore, AnEmptyOrMissingFileGetsEveryKeyWithItsDefault) {
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "empty file" : "no file");
        // Each pass starts without a file; the first pass then makes an empty one.
        std::filesystem::remove(ini);
        if (fileThere)
            temp.touch("ZEPHRON.INI");
        Settings settings = fresh();
        const SettingsReadResult result = settings.read();

        EXPECT_EQ(result.fileFound, fileThere);
        EXPECT_EQ(ReadBytes(ini), defaultFile());
        // All 35 keys count as written, the ten restart rows included.
        EXPECT_EQ(result.defaultsWritten.size(), 35u);
        EXPECT_TRUE(result.allDefaultsStored);
        // With no player code record, the player is the visitor and no code is looked up.
        EXPECT_TRUE(result.playerIsVisitor);
        EXPECT_FALSE(result.playerLookupCode);

        EXPECT_FALSE(settings.soundOn());
        EXPECT_FALSE(settings.commentOn());
        EXPECT_EQ(settings.panicMode(), 1);
        EXPECT_EQ(settings.userId(), "VIS000");
        const auto levels = settings.unlockedLevels();
        // By default levels 1-5 are open and 6-10 are locked.
        for (int level = 1; level <= 10; ++level)
            EXPECT_EQ(levels[level], level <= 5) << level;
        for (int level = 1; level <= 10; ++level)
            EXPECT_FALSE(settings.restartRule(level)) << level;
        EXPECT_TRUE(settings.noticesDue());
        EXPECT_EQ(settings.lotteryLeft(), 9135);
        EXPECT_EQ(settings.lotteryTop(), 885);
        EXPECT_EQ(settings.ballSize(), 1);

        // A second start finds every key; the three paths that must name an existing file are
        // written again (with the same bytes) until their files are made.
        Settings again = fresh();
        const SettingsReadResult second = again.read();
        // The ranking, all-time ranking and player file paths also name files that do not exist,
        // yet only keys 6, 22 and 26 are written again.
        EXPECT_EQ(second.defaultsWritten, (std::vector<int>{6, 22, 26}));
        EXPECT_EQ(ReadBytes(ini), defaultFile());
    }
}

TEST_F(SettingsStore, OnlyMissingKeysAreFilledIn) {
    const std::string rankingFile = testing::AbsoluteTestPath("/r.RNK");
    Bytes file = Join({TextSlot(1, rankingFile), TextSlot(2, "4"), TextSlot(3, "5")});
    WriteBytes(ini, file);
    Settings settings = fresh();
    const SettingsReadResult result = settings.read();
    // Keys 1-3 are present, so filling starts at key 4 and covers the other 32 of the 35.
    EXPECT_EQ(result.defaultsWritten.front(), 4);
    EXPECT_EQ(result.defaultsWritten.size(), 32u);
    Bytes expected = defaultFile();
    replaceSlot(expected, 1, TextSlot(1, rankingFile));
    replaceSlot(expected, 2, TextSlot(2, "4"));
    replaceSlot(expected, 3, TextSlot(3, "5"));
    EXPECT_EQ(ReadBytes(ini), expected);
    EXPECT_EQ(settings.rankingPath(), rankingFile);
    // The '5' in key 3 comes back as the ball size.
    EXPECT_EQ(settings.ballSize(), 5);
    // Key 2 is present, so the player is not the visitor.
    EXPECT_FALSE(result.playerIsVisitor);
}

// Each typed write stores its value as text in its own slot at once. A second Settings reading the
// file afresh must therefore see the same text for all 35 keys.
TEST_F(SettingsStore, ValuesSurviveAWriteAndAFreshRead) {
    Settings settings = fresh();
    settings.read();
    const std::string rankingFile = testing::AbsoluteTestPath("/データ/ランキング.RNK");
    ASSERT_TRUE(settings.write(setting::RankingPath, rankingFile));
    ASSERT_TRUE(settings.writeNumber(setting::BallSize, 4));
    ASSERT_TRUE(settings.writeNumber(setting::BallColour, 3));
    ASSERT_TRUE(settings.writeNumber(setting::Background, 2));
    ASSERT_TRUE(settings.writeFlag(setting::Comment, true));
    ASSERT_TRUE(settings.writeFlag(setting::Sound, true));
    ASSERT_TRUE(settings.writeFlag(setting::AcceptMatches, true));
    ASSERT_TRUE(settings.writeFlag(setting::RecordResults, true));
    ASSERT_TRUE(settings.writeFlag(setting::PanicMode, false));
    // Full-width characters become two bytes each in Shift-JIS; the slot check at the end of this
    // test compares those bytes.
    ASSERT_TRUE(settings.write(setting::UserId, "ＡＢＣ１２３"));
    // A negative number and one above the default values are stored and read back unchanged.
    ASSERT_TRUE(settings.writeNumber(setting::LotteryLeft, -120));
    ASSERT_TRUE(settings.writeNumber(setting::LotteryTop, 30000));
    RestartRecord row = RestartRecord::Default(9);
    row.on = 1;
    row.thresholds = {100, 150, 0, 0, 0, 0, 0, 0, 0, 1100};
    ASSERT_TRUE(settings.writeRestart(row));

    Settings read = fresh();
    read.read();
    for (int key = 1; key <= 35; ++key)
        EXPECT_EQ(read.text(key), settings.text(key)) << key;
    EXPECT_EQ(read.rankingPath(), rankingFile);
    EXPECT_EQ(read.ballSize(), 4);
    EXPECT_EQ(read.ballColour(), 3);
    EXPECT_EQ(read.background(), 2);
    EXPECT_TRUE(read.commentOn());
    EXPECT_TRUE(read.soundOn());
    EXPECT_TRUE(read.acceptMatches());
    EXPECT_TRUE(read.recordResults());
    EXPECT_EQ(read.panicMode(), 0);
    EXPECT_EQ(read.userId(), "ＡＢＣ１２３");
    EXPECT_EQ(read.lotteryLeft(), -120);
    EXPECT_EQ(read.lotteryTop(), 30000);
    EXPECT_EQ(read.restartRecord(9), row);
    ASSERT_TRUE(read.restartRule(9));
    EXPECT_EQ(*read.restartRule(9), row.toThresholds());
    // Level 8's row stays at its default, switched off, so it has no rule.
    EXPECT_FALSE(read.restartRule(8));

    // The text is Shift-JIS in the file.
    EXPECT_EQ(SlotOf(ReadBytes(ini), setting::UserId),
              TextSlot(23, "\x82\x60\x82\x61\x82\x62\x82\x50\x82\x51\x82\x52"));
}

// Three values are refused: an emoji the code page lacks, a path of 131 bytes, and a text write to
// FirstRestart.
TEST_F(SettingsStore, ARefusedValueChangesNeitherFileNorMemory) {
    Settings settings = fresh();
    settings.read();
    const Bytes before = ReadBytes(ini);
    EXPECT_FALSE(settings.write(setting::PennantPath, "/😀/ZEPHRON.SAV"));
    EXPECT_FALSE(settings.write(setting::PennantPath, "/" + std::string(130, 'p')));
    EXPECT_FALSE(settings.write(setting::FirstRestart, "1"));
    // In memory the pennant path keeps its default, and the file keeps its bytes.
    EXPECT_EQ(settings.pennantPath(), inFolder("ZEPHRON.SAV"));
    EXPECT_EQ(ReadBytes(ini), before);
}

// Slots are matched by the key in their first two bytes, whatever their position in the file.
TEST_F(SettingsStore, RecordsAreTakenByTheirKeyNotTheirPlace) {
    // Slots in reverse order, a row in a text slot's place and unknown keys in between.
    std::vector<Bytes> slots;
    for (int key = 35; key >= 1; --key) {
        if (key == 15)
            slots.push_back(RestartSlot({15, 1, 5, 0, 0, 0, 250, 0, 0, 0, 0, 0, 0, 0}));
        else if (key >= 11 && key <= 20)
            slots.push_back(DefaultRestartSlot(key - 10));
        else if (key == 5)
            slots.push_back(TextSlot(5, "1"));
        else
            slots.push_back(TextSlot(key, sjis::fromUtf8(defaults().at(key))));
        // After the slots for keys 30, 20 and 10 come extra slots with keys 66, 56 and 0, none of
        // which names a setting.
        if (key % 10 == 0)
            slots.push_back(TextSlot(key == 10 ? 0 : 36 + key, "ignored"));
    }
    const Bytes file = Join(slots);
    WriteBytes(ini, file);
    // Without these files, read() would write the defaults of keys 6, 22 and 26 again and change
    // the file.
    for (const char* name : {"ZEPHRON.SAV", "ZEPHRON.RPY", "ZEPHRON.PIT"})
        temp.touch(name);
    Settings settings = fresh();
    const SettingsReadResult result = settings.read();
    EXPECT_TRUE(result.defaultsWritten.empty());
    // Nothing was missing, so the file is left byte for byte as written.
    EXPECT_EQ(ReadBytes(ini), file);
    // Key 5 holds '1', and key 5 is the one that unlocks level 6.
    EXPECT_TRUE(settings.unlockedLevels()[6]);
    ASSERT_TRUE(settings.restartRule(5));
    // 250 is thresholds[2] of level 5's row, so the rule gives it for ball 3.
    EXPECT_EQ((*settings.restartRule(5))[3], 250);
}

// Keys 5, 7, 10, 29 and 32 unlock levels 6 to 10. Only the exact text '1' opens a level; a leading
// or trailing space, another digit, or an empty value leaves it locked.
TEST_F(SettingsStore, ALevelIsPlayableExactlyWhenItsRecordIsOne) {
    const std::pair<int, int> keyLevel[] = {{5, 6}, {7, 7}, {10, 8}, {29, 9}, {32, 10}};
    const struct {
        const char* value;
        bool playable;
    } values[] = {{"1", true}, {"0", false}, {"2", false}, {" 1", false}, {"1 ", false}, {"", false}};
    for (const auto& [key, level] : keyLevel) {
        for (const auto& v : values) {
            // The file holds only this one slot, so every other unlock key gets its default '0'.
            WriteBytes(ini, TextSlot(key, v.value));
            Settings settings = fresh();
            settings.read();
            const auto levels = settings.unlockedLevels();
            for (int l = 6; l <= 10; ++l)
                EXPECT_EQ(levels[l], l == level && v.playable)
                    << "key " << key << " value '" << v.value << "'";
        }
    }
}

// A pennant, replay or pitcher path (keys 6, 22, 26) to a missing file is still used this run, but
// its slot is rewritten with the default. The ranking, all-time ranking and player file paths are
// kept in the file whether or not their file exists.
TEST_F(SettingsStore, PathsOfMissingFilesAreResetInTheFileButUsedThisRun) {
    const struct {
        int key;
        const char* name;
        bool resetWhenMissing;
    } cases[] = {
        {6, "ZEPHRON.SAV", true},  {22, "ZEPHRON.RPY", true}, {26, "ZEPHRON.PIT", true},
        {1, "ZEPHRON.RNK", false}, {9, "ZEPHRON.RK2", false}, {8, "PLAYER.DAT", false},
    };
    for (const auto& c : cases) {
        for (const bool exists : {true, false}) {
            SCOPED_TRACE(std::to_string(c.key) + (exists ? " exists" : " missing"));
            const std::string chosen = temp.file(std::string("elsewhere-") + c.name);
            // Removing first stops a file touched by an earlier pass from making a 'missing' case
            // look like an 'exists' case.
            std::filesystem::remove(chosen);
            if (exists)
                temp.touch(std::string("elsewhere-") + c.name);
            Bytes file = defaultFile();
            replaceSlot(file, c.key, TextSlot(c.key, chosen));
            WriteBytes(ini, file);

            Settings settings = fresh();
            const SettingsReadResult result = settings.read();
            EXPECT_EQ(settings.text(c.key), chosen);
            const bool reset = c.resetWhenMissing && !exists;
            EXPECT_EQ(SlotOf(ReadBytes(ini), c.key),
                      reset ? TextSlot(c.key, inFolder(c.name)) : TextSlot(c.key, chosen));
            const auto& written = result.defaultsWritten;
            // A reset key is listed exactly once in defaultsWritten; a kept path is not listed at
            // all.
            EXPECT_EQ(std::count(written.begin(), written.end(), c.key), reset ? 1 : 0);
        }
    }
}

// Key 2 holds the player code and key 8 the player file. A code is looked up only when the player
// file exists, and code 0 looks up code 1. The order of the two slots does not matter. Without a
// code record the player is the visitor.
TEST_F(SettingsStore, PlayerCodeAndPlayerFileSayWhoPlays) {
    const std::string players = temp.touch("players.dat");
    const struct {
        const char* name;
        std::vector<Bytes> slots;
        bool visitor;
        std::optional<int> lookup;
    } cases[] = {
        {"code 0 looks up code 1", {TextSlot(2, "0"), TextSlot(8, players)}, false, 1},
        {"code 7", {TextSlot(2, "7"), TextSlot(8, players)}, false, 7},
        {"file after code is found either way", {TextSlot(8, players), TextSlot(2, "3")}, false, 3},
        {"player file missing", {TextSlot(2, "7"), TextSlot(8, temp.file("gone.dat"))}, false, std::nullopt},
        {"no player file record", {TextSlot(2, "7")}, false, std::nullopt},
        {"no code record", {TextSlot(8, players)}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        WriteBytes(ini, Join(c.slots));
        Settings settings = fresh();
        const SettingsReadResult result = settings.read();
        EXPECT_EQ(result.playerIsVisitor, c.visitor) << c.name;
        EXPECT_EQ(result.playerLookupCode, c.lookup) << c.name;
    }

    // A missing code is written as the current player's.
    WriteBytes(ini, {});
    Settings settings = fresh();
    // With an empty file, key 2 is written with currentPlayerCode as text rather than the default
    // '0'.
    settings.read({.seriesInProgress = false, .currentPlayerCode = 12});
    EXPECT_EQ(SlotOf(ReadBytes(ini), 2), TextSlot(2, "12"));
}

// With seriesInProgress set, rereading a file in which every text key differs keeps keys 2, 3, 4,
// 8, 21, 24, 30 and 31 as they were and takes all other keys from the file.
TEST_F(SettingsStore, APennantInProgressKeepsItsPlayerDisplayAndSound) {
    Settings settings = fresh();
    settings.read();  // every default
    // A copy of the default values to compare against after the second read.
    const auto before = settings;

    // Another value for every text key in the file.
    std::vector<Bytes> slots;
    // The player file and the three paths that must exist all name real files, so the second read
    // writes no defaults.
    const std::string players = temp.touch("other-players.dat");
    for (int key = 1; key <= 35; ++key) {
        if (key >= 11 && key <= 20)
            slots.push_back(DefaultRestartSlot(key - 10));
        else if (key == setting::PlayerFilePath)
            slots.push_back(TextSlot(key, players));
        else if (key == setting::PennantPath || key == setting::ReplayPath || key == setting::PitcherPath)
            slots.push_back(TextSlot(key, temp.touch("other-" + std::to_string(key))));
        else
            slots.push_back(TextSlot(key, key == setting::Version ? "9.99" : "2"));
    }
    WriteBytes(ini, Join(slots));

    const SettingsReadResult result = settings.read({.seriesInProgress = true, .currentPlayerCode = 5});
    const int kept[] = {2, 3, 4, 8, 21, 24, 30, 31};
    for (int key = 1; key <= 35; ++key) {
        if (key >= 11 && key <= 20)
            continue;
        const bool keptKey = std::find(std::begin(kept), std::end(kept), key) != std::end(kept);
        if (keptKey)
            EXPECT_EQ(settings.text(key), before.text(key)) << key;
        else
            EXPECT_NE(settings.text(key), before.text(key)) << key;
    }
    // The player is kept, so no code is looked up and the visitor flag stays false.
    EXPECT_FALSE(result.playerLookupCode);
    EXPECT_FALSE(result.playerIsVisitor);
    EXPECT_TRUE(result.defaultsWritten.empty());
}

// Key 25 can switch notices off and key 27 holds the last version. Notices show unless key 25 is
// exactly '1' and the stored version equals kVersion. With no version record, the version does not
// count as changed.
TEST_F(SettingsStore, NoticesShowUnlessSwitchedOffWithTheVersionUnchanged) {
    const struct {
        const char* skip;
        const char* storedVersion;  // nullptr: no record
        bool changed;
        bool due;
    } cases[] = {
        {"0", kVersion, false, true}, {"1", kVersion, false, false}, {"1", "1.22", true, true},
        {"0", "1.22", true, true},    {"1", nullptr, false, false},  {"2", kVersion, false, true},
    };
    for (const auto& c : cases) {
        std::vector<Bytes> slots = {TextSlot(25, c.skip)};
        if (c.storedVersion)
            slots.push_back(TextSlot(27, c.storedVersion));
        WriteBytes(ini, Join(slots));
        Settings settings = fresh();
        settings.read();
        EXPECT_EQ(settings.versionChanged(), c.changed)
            << c.skip << " " << (c.storedVersion ? c.storedVersion : "-");
        EXPECT_EQ(settings.noticesDue(), c.due) << c.skip << " " << (c.storedVersion ? c.storedVersion : "-");
    }
}

TEST_F(SettingsStore, RestartRowsAreReadWrittenAndFilledIn) {
    // Slots 3-12 are zeros: key 0, skipped.
    WriteBytes(ini, Join({TextSlot(1, "x"), TextSlot(2, "0"), Bytes(10 * 128, 0),
                          RestartSlot({13, 1, 3, 7, 0, 0, 250, 0, 0, 0, 0, 0, 0, 1000}),
                          RestartSlot({14, 0, 4, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0})}));
    Settings settings = fresh();
    const SettingsReadResult result = settings.read();
    for (int key = 11; key <= 20; ++key) {
        // Rows 11, 12 and 15-20 are missing and get written; rows 13 and 14 are kept as they are.
        const bool missing = key != 13 && key != 14;
        EXPECT_EQ(std::count(result.defaultsWritten.begin(), result.defaultsWritten.end(), key),
                  missing ? 1 : 0)
            << key;
    }
    const Bytes file = ReadBytes(ini);
    EXPECT_EQ(SlotOf(file, 11), DefaultRestartSlot(1));
    EXPECT_EQ(SlotOf(file, 20), DefaultRestartSlot(10));
    EXPECT_EQ(SlotOf(file, 13), RestartSlot({13, 1, 3, 7, 0, 0, 250, 0, 0, 0, 0, 0, 0, 1000}));

    // The unused field keeps its stored 7 rather than being reset.
    EXPECT_EQ(settings.restartRecord(3).unused, 7);
    ASSERT_TRUE(settings.restartRule(3));
    EXPECT_EQ((*settings.restartRule(3))[3], 250);
    // Index 10 is the tenth threshold, which is the slot's fourteenth integer.
    EXPECT_EQ((*settings.restartRule(3))[10], 1000);
    EXPECT_FALSE(settings.restartOn(4));
    // Row 14 is off, so it has no rule, but its thresholds are still read.
    EXPECT_EQ(settings.restartThresholds(4)[1], 100);
    // Level numbers outside 1-10 have no rule.
    EXPECT_FALSE(settings.restartRule(0));
    EXPECT_FALSE(settings.restartRule(11));

    // Writing a row changes its own slot only.
    RestartRecord row = settings.restartRecord(4);
    row.on = 1;
    ASSERT_TRUE(settings.writeRestart(row));
    Bytes expected = file;
    const Bytes rowSlot = RestartSlot({14, 1, 4, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Key 14 starts at 13 * 128; only its on field differs from before.
    std::copy(rowSlot.begin(), rowSlot.end(), expected.begin() + 13 * 128);
    EXPECT_EQ(ReadBytes(ini), expected);
    EXPECT_TRUE(settings.restartOn(4));
}

// Each UnlockTable rule names a level and the key that gets '1'. Once all rules are stored, a
// fresh read finds levels 1-10 open.
TEST_F(SettingsStore, AnUnlockIsStoredAndReadBack) {
    Settings settings = fresh();
    settings.read();
    for (const UnlockRule& rule : UnlockTable()) {
        ASSERT_TRUE(settings.storeUnlock(rule));
        EXPECT_TRUE(settings.unlockedLevels()[rule.level]) << rule.level;
        EXPECT_EQ(SlotOf(ReadBytes(ini), rule.settingsRecord), TextSlot(rule.settingsRecord, "1"));
    }
    Settings read = fresh();
    read.read();
    for (int level = 1; level <= 10; ++level)
        EXPECT_TRUE(read.unlockedLevels()[level]) << level;
}

// The user id is key 23's first six characters, counted as characters rather than bytes: six
// two-byte characters or six half-width kana each make one id.
TEST_F(SettingsStore, TheUserIdIsTheFirstSixCharacters) {
    const struct {
        const char* stored;
        const char* id;
    } cases[] = {{"ABCDEFGH", "ABCDEF"},
                 {"ユーザーＩＤです", "ユーザーＩＤ"},
                 {"AB", "AB"},
                 {"", ""},
                 {"ｱｲｳｴｵｶｷ", "ｱｲｳｴｵｶ"}};
    for (const auto& c : cases) {
        WriteBytes(ini, TextSlot(23, sjis::fromUtf8(c.stored)));
        Settings settings = fresh();
        settings.read();
        EXPECT_EQ(settings.userId(), c.id) << c.stored;
    }
}

// SettingNumber skips leading spaces and takes an optional sign and digits. It stops at the first
// non-digit, gives 0 when no digit comes first, and clamps to the int range.
TEST(SettingNumber, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"9135", 9135},
                 {" 12", 12},
                 {"-7", -7},
                 {"+3", 3},
                 {"", 0},
                 {"abc", 0},
                 {"4x", 4},
                 {"1.9", 1},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingNumber(c.text), c.value) << c.text;
}

// The folder does not exist, so no file can be written and allDefaultsStored is false. The
// accessors still give the defaults and paths in that folder.
TEST_F(SettingsStore, AFolderThatCannotHoldTheFileStillGivesDefaults) {
    Settings settings(temp.file("no-such-folder"), kVersion);
    const SettingsReadResult result = settings.read();
    EXPECT_FALSE(result.allDefaultsStored);
    EXPECT_EQ(settings.userId(), "VIS000");
    EXPECT_EQ(settings.panicMode(), 1);
    EXPECT_EQ(settings.opponentListPath(), testing::InFolder(temp.file("no-such-folder"), "IPADRS.DAT"));
}

TEST_F(SettingsStore, PathsTooLongForTheirSlotAreStoredRelativeToTheProgramFolder) {
    // 130 characters of folder name: no default path fits in a 128-byte slot as a whole.
    const std::string folder = temp.file(std::string(130, 'f'));
    std::filesystem::create_directory(folder);
    Settings settings(folder, kVersion);
    const SettingsReadResult result = settings.read();
    EXPECT_TRUE(result.allDefaultsStored);
    EXPECT_EQ(settings.rankingPath(), testing::InFolder(folder, "ZEPHRON.RNK"));

    // The file still holds all 35 slots. Path defaults are stored as bare file names, relative to
    // the program folder.
    const Bytes file = ReadBytes(settings.path());
    ASSERT_EQ(file.size(), 35u * 128);
    EXPECT_EQ(SlotOf(file, 1), TextSlot(1, "ZEPHRON.RNK"));  // never a cut-off path
    EXPECT_EQ(SlotOf(file, 8), TextSlot(8, "PLAYER.DAT"));
    EXPECT_EQ(SlotOf(file, 23), TextSlot(23, "VIS000"));
    EXPECT_EQ(SlotOf(file, 35), TextSlot(35, "1"));
    // Read again, they are whole paths in the program folder; one outside it cannot be stored.
    Settings again(folder, kVersion);
    again.read();
    EXPECT_EQ(again.rankingPath(), testing::InFolder(folder, "ZEPHRON.RNK"));
    EXPECT_EQ(again.playerFilePath(), testing::InFolder(folder, "PLAYER.DAT"));
    // A path outside the program folder and too long for a slot is refused, and the earlier path
    // stays in memory.
    EXPECT_FALSE(again.write(setting::RankingPath, temp.file(std::string(130, 'o') + "/X.RNK")));
    EXPECT_EQ(again.rankingPath(), testing::InFolder(folder, "ZEPHRON.RNK"));
}

// The pennant, replay and pitcher files are remembered too: where one is chosen, a path its record
// cannot hold is refused with a message and the dialog comes again; one inside a deep program
// folder is stored relative to it and comes back whole.
TEST_F(SettingsStore, AChosenFileWhosePathCannotBeRememberedIsAskedForAgain) {
    // Two 60-character folder levels make the program folder long enough that a file under it
    // exceeds kSettingsMaxTextBytes, yet it can still be stored relative to the folder.
    const std::string deep =
        (std::filesystem::path(temp.folder()) / std::string(60, 'd') / std::string(60, 'e')).string();
    std::filesystem::create_directories(deep);
    Settings settings(deep, kVersion);
    settings.read();
    const std::string inside = (std::filesystem::path(deep) / "sub" / "MINE.X").string();
    const std::string outside =
        (std::filesystem::path(temp.folder()) / std::string(130, 'o') / "X.X").string();
    ASSERT_GT(inside.size(), kSettingsMaxTextBytes);
    for (int key : {setting::PennantPath, setting::ReplayPath, setting::PitcherPath}) {
        SCOPED_TRACE(key);
        RecordingPrompter prompter;
        std::vector<std::string> offered{outside, inside};
        // Hands out the offered paths one at a time, then nullopt, which acts as a cancelled
        // dialog.
        const auto ask = [&]() -> std::optional<std::string> {
            if (offered.empty())
                return std::nullopt;
            std::string next = offered.front();
            offered.erase(offered.begin());
            return next;
        };
        // The outside path is refused with one message naming it, and the inside path is then
        // accepted.
        EXPECT_EQ(AskStorablePath(settings, key, prompter, ask), inside);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "ファイル指定エラー");
        EXPECT_NE(prompter.shown[0].text.find(outside), std::string::npos);
        ASSERT_TRUE(settings.write(key, inside));
        Settings again(deep, kVersion);
        std::filesystem::create_directories(std::filesystem::path(inside).parent_path());
        std::ofstream(inside) << "x";  // these paths count only while their file is there
        again.read();
        // The stored relative text resolves back to the whole path.
        EXPECT_EQ(again.resolvedPath(again.text(key)), inside);

        // Only the refused path is offered before the dialog is cancelled, so the result is
        // nullopt after one more message.
        offered = {outside};
        EXPECT_EQ(AskStorablePath(settings, key, prompter, ask), std::nullopt) << "cancelled";
        EXPECT_EQ(prompter.shown.size(), 2u);
    }
}

}  // namespace
}  // namespace zephron
