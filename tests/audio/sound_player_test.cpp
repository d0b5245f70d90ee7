/*
 * Tests OpenAlSoundPlayer against real WAV files written to a temporary folder, with OpenAL Soft
 * routed to its null output so voices play and time passes as on a sound card. Each test writes
 * the files it needs through writeSound or writeAll, builds a player and loads the folder with
 * load, which gathers reported problems by file name. It then checks which sounds loaded, whether
 * the ball and effect voices are playing, and the pitch the ball voice uses. SetUp makes a fresh
 * folder for each test and TearDown removes it.
 */
#include "ui/audio/openal_sound_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "support/temp_folder.h"
#include "wav_builder.h"

using namespace zephron::audio;
using namespace zephron::core;

namespace zephron::audio {
namespace {

namespace fs = std::filesystem;
using test_support::MakeWav;
using test_support::WavSpec;

// OpenAL Soft reads its driver list once, at its first use: the null output mixes in time
// like a sound card but needs none.
const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

// Long enough that a sound is still playing when the test looks, even at high pitch.
constexpr std::uint32_t kRate = 8000;
// 240000 frames: 30 seconds at 8000 Hz, and still about 21.8 seconds at 11025 Hz; played with the
// highest pitch below, 63026 / 11025 ≈ 5.72, that is still about 3.8 seconds.
constexpr std::uint32_t kFrames = kRate * 30;

class SoundPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kNullOutput);
        folder_ = zephron::testing::MakeShortTempFolder();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Every sound gets the same frame count, so its length in seconds depends on the rate passed
    // in.
    void writeSound(const char* name, std::uint32_t rate = kRate) {
        test_support::WriteFile(folder_ / name, MakeWav({1, 1, rate, 8, kFrames}));
    }
    void writeAll() {
        for (const char* name : kSoundFiles) {
            writeSound(name);
        }
    }
    // Loads the folder and returns the reported problems by file name.
    std::map<std::string, std::string> load(OpenAlSoundPlayer& player) {
        std::map<std::string, std::string> errors;
        // The callback runs only for problems, and a missing file does not call it, so an empty
        // map means every file that exists loaded.
        player.loadSounds(folder_, [&](const fs::path& file, const std::string& message) {
            errors[file.filename().string()] = message;
        });
        return errors;
    }

    fs::path folder_;
};

TEST_F(SoundPlayerTest, LoadsAllNineSounds) {
    writeAll();
    OpenAlSoundPlayer player;
    ASSERT_TRUE(player.available());
    EXPECT_TRUE(load(player).empty());
    // Indices 0 to 2 are the ball sounds (playBall ignores 3), and an effect e is at 3 plus its
    // enum value.
    for (int i = 0; i < static_cast<int>(kSoundFiles.size()); ++i) {
        EXPECT_TRUE(player.hasSound(i)) << kSoundFiles[static_cast<std::size_t>(i)];
    }
}

TEST_F(SoundPlayerTest, MissingFileStaysSilentWithoutComplaint) {
    writeSound("up.wav");
    OpenAlSoundPlayer player;
    EXPECT_TRUE(load(player).empty());
    // Only up.wav exists, so index 1 loads and index 0 does not; playing a missing ball or effect
    // leaves its voice idle rather than failing.
    EXPECT_FALSE(player.hasSound(0));
    EXPECT_TRUE(player.hasSound(1));
    player.playBall(0, 11025);
    EXPECT_FALSE(player.ballPlaying());
    player.playEffect(SoundEffect::Kansei);
    EXPECT_EQ(player.effectsPlaying(), 0);
}

TEST_F(SoundPlayerTest, BrokenFileIsReportedAndTheOthersStillLoad) {
    writeAll();
    // Six bytes that begin like a RIFF file and then stop; only this file is reported, and the
    // other sounds still load.
    test_support::WriteFile(folder_ / "hit.wav", {'R', 'I', 'F', 'F', 0, 0});
    OpenAlSoundPlayer player;
    const auto errors = load(player);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors.at("hit.wav").empty());
    EXPECT_FALSE(player.hasSound(3 + static_cast<int>(SoundEffect::Hit)));
    EXPECT_TRUE(player.hasSound(3 + static_cast<int>(SoundEffect::Hebo)));
}

TEST_F(SoundPlayerTest, BallSoundPitchFollowsTheFrequency) {
    struct Case {
        int ballSound;
        std::uint32_t fileRate;
        int frequency;
    };
    // Each case expects pitch = frequency / file rate, for example 63026 / 11025 ≈ 5.72 and 11025
    // / 22050 = 0.5. Each case writes only the ball file it plays, into the same folder.
    const Case cases[] = {
        {0, 11025, 11025}, {0, 11025, 22050}, {0, 11025, 63026}, {1, 11025, 15000},
        {2, 22050, 30000}, {2, 22050, 11025}, {1, 8000, 26063},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ball " << c.ballSound << " at " << c.frequency << " Hz");
        writeSound(kSoundFiles[static_cast<std::size_t>(c.ballSound)], c.fileRate);
        OpenAlSoundPlayer player;
        load(player);
        player.playBall(c.ballSound, c.frequency);
        EXPECT_TRUE(player.ballPlaying());
        ASSERT_TRUE(player.ballPitch().has_value());
        EXPECT_FLOAT_EQ(*player.ballPitch(),
                        static_cast<float>(c.frequency) / static_cast<float>(c.fileRate));
    }
}

TEST_F(SoundPlayerTest, FrequencyZeroPlaysAtTheFilesOwnRate) {
    writeSound("normal.wav", 11025);
    OpenAlSoundPlayer player;
    load(player);
    // Plays at 44100 first, so the following 0 has to reset the pitch to 1 instead of keeping the
    // previous value.
    player.playBall(0, 44100);
    player.playBall(0, 0);
    EXPECT_TRUE(player.ballPlaying());
    EXPECT_FLOAT_EQ(player.ballPitch().value_or(-1), 1.0f);
}

TEST_F(SoundPlayerTest, UnknownBallSoundIsIgnored) {
    writeAll();
    OpenAlSoundPlayer player;
    load(player);
    for (int bad : {-1, 3, 100}) {
        player.playBall(bad, 11025);
        EXPECT_FALSE(player.ballPlaying()) << bad;
    }
}

TEST_F(SoundPlayerTest, EffectsOverlapEachOtherAndTheBall) {
    writeAll();
    OpenAlSoundPlayer player;
    load(player);
    player.playBall(0, 22050);
    player.playEffect(SoundEffect::Swing);
    player.playEffect(SoundEffect::Homerun);
    EXPECT_EQ(player.effectsPlaying(), 2);
    player.playEffect(SoundEffect::Kansei);
    EXPECT_EQ(player.effectsPlaying(), 3);
    EXPECT_TRUE(player.ballPlaying());
}

TEST_F(SoundPlayerTest, MoreEffectsThanVoicesReuseTheOldest) {
    writeAll();
    OpenAlSoundPlayer player;
    load(player);
    // Plays 2 × kEffectVoices + 1 effects, cycling through the six SoundEffect values. The count
    // stays at kEffectVoices, so new effects take over existing voices instead of adding new ones.
    for (int i = 0; i < OpenAlSoundPlayer::kEffectVoices * 2 + 1; ++i) {
        player.playEffect(static_cast<SoundEffect>(i % 6));
    }
    EXPECT_EQ(player.effectsPlaying(), OpenAlSoundPlayer::kEffectVoices);
}

TEST_F(SoundPlayerTest, WithoutADeviceEverythingIsSilentButBrokenFilesAreStillReported) {
    writeAll();
    // Only the first spec field differs from the files that load, and that alone makes loading
    // report swing.wav.
    test_support::WriteFile(folder_ / "swing.wav", MakeWav({3, 1, 11025, 16, 10}));
    // Naming a device that does not exist makes the player unavailable; loading still parses the
    // files, so problems are reported, but no sound is kept.
    OpenAlSoundPlayer player("no such output device");
    EXPECT_FALSE(player.available());
    const auto errors = load(player);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.contains("swing.wav"));
    player.playBall(0, 11025);
    player.playEffect(SoundEffect::Hit);
    EXPECT_FALSE(player.ballPlaying());
    EXPECT_FALSE(player.ballPitch().has_value());
    EXPECT_EQ(player.effectsPlaying(), 0);
    EXPECT_FALSE(player.hasSound(0));
}

TEST_F(SoundPlayerTest, TwoPlayersKeepTheirOwnVoices) {
    writeAll();
    // Two players loaded from the same folder; the checks below show that each player has its own
    // voices and that playing on one leaves the other silent.
    OpenAlSoundPlayer first;
    load(first);
    OpenAlSoundPlayer second;
    load(second);
    first.playBall(0, 22050);
    EXPECT_TRUE(first.ballPlaying());
    EXPECT_FALSE(second.ballPlaying());
    second.playEffect(SoundEffect::Hit);
    EXPECT_EQ(first.effectsPlaying(), 0);
    EXPECT_EQ(second.effectsPlaying(), 1);
}

}  // namespace
}  // namespace zephron::audio
