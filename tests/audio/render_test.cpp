// Renders through OpenAL Soft's wave-file output and listens to the result: the ball sound
// must come out at the frequency asked for. Its own program, because OpenAL Soft reads its
// configuration once per process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_folder.h"
#include "ui/audio/openal_sound_player.h"
#include "ui/audio/wav_file.h"
#include "wav_builder.h"

using namespace zephron::audio;

namespace zephron::audio {
namespace {

namespace fs = std::filesystem;

constexpr int kMixRate = 44100;

// A folder of this process's own: each test runs in a process of its own, in parallel.
const fs::path kFolder = zephron::testing::MakeShortTempFolder();
const struct RemovedAtExit {
    ~RemovedAtExit() {
        std::error_code ignored;
        fs::remove_all(kFolder, ignored);
    }
} kRemovedAtExit;
const fs::path kOutput = kFolder / "rendered.wav";

// Points OpenAL Soft at a configuration that mixes mono into kOutput.
const bool kWaveOutput = [] {
    std::ofstream conf(kFolder / "alsoft.conf");
    conf << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = " << kMixRate
         << "\n[wave]\nfile = " << kOutput.string() << "\n";
    conf.close();
    return setenv("ALSOFT_CONF", (kFolder / "alsoft.conf").c_str(), 1) == 0 &&
           setenv("ALSOFT_DRIVERS", "wave", 1) == 0;
}();

// Frequency of the loud part of a rendered 16-bit mono file, by counting upward zero crossings.
double ToneFrequency(const WavSound& sound) {
    std::vector<std::int16_t> s(sound.samples.size() / 2);
    std::memcpy(s.data(), sound.samples.data(), s.size() * 2);
    std::size_t first = 0;
    while (first < s.size() && std::abs(s[first]) < 2000) {
        ++first;
    }
    std::size_t last = s.size();
    while (last > first && std::abs(s[last - 1]) < 2000) {
        --last;
    }
    int crossings = 0;
    std::size_t firstCrossing = 0, lastCrossing = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (crossings++ == 0) {
                firstCrossing = i;
            }
            lastCrossing = i;
        }
    }
    if (crossings < 10) {
        return 0;
    }
    return (crossings - 1) * static_cast<double>(sound.sampleRate) /
           static_cast<double>(lastCrossing - firstCrossing);
}

TEST(SoundRender, BallSoundComesOutAtTheRequestedFrequency) {
    ASSERT_TRUE(kWaveOutput);
    // A 250 Hz tone recorded at 8000 Hz, half a second long; played at 16000 Hz it is 500 Hz.
    const std::uint32_t rate = 8000;
    test_support::WriteFile(kFolder / "normal.wav", test_support::MakeWav({1, 1, rate, 16, rate / 2, 16}));
    {
        OpenAlSoundPlayer player;
        ASSERT_TRUE(player.available());
        player.loadSounds(kFolder, {});
        player.playBall(0, 16000);
        // The mixer runs on its own thread; wait (bounded) until the sound has played out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (player.ballPlaying() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(player.ballPlaying());
    }  // closing the device finishes the output file
    const WavResult rendered = ReadWavFile(kOutput);
    ASSERT_TRUE(std::holds_alternative<WavSound>(rendered)) << std::get<std::string>(rendered);
    const auto& sound = std::get<WavSound>(rendered);
    ASSERT_EQ(sound.bitsPerSample, 16);
    ASSERT_EQ(sound.channels, 1);
    EXPECT_NEAR(ToneFrequency(sound), 500.0, 10.0);
}

}  // namespace
}  // namespace zephron::audio
