// The game's sounds on OpenAL: three ball sounds played at a chosen frequency and six
// effects that may overlap each other.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ports.h"

namespace zephron::audio {

// The wave files in the order of the ball sounds (0-2) and then the effects (SoundEffect 0-5).
inline constexpr std::array<const char*, 9> kSoundFiles = {
    "normal.wav", "up.wav",  "down.wav", "swing.wav",  "homerun.wav",
    "kyoda.wav",  "hit.wav", "hebo.wav", "kansei.wav",
};

class OpenAlSoundPlayer final : public core::SoundPlayer {
  public:
    // Called with the file and the reason when a wave file exists but cannot be used.
    using ErrorHandler = std::function<void(const std::filesystem::path& file, const std::string& message)>;

    // Opens the named output device (the system's default when empty). When no device or
    // context can be had the player stays silent and `available()` is false.
    explicit OpenAlSoundPlayer(const std::string& deviceName = {});
    ~OpenAlSoundPlayer() override;
    OpenAlSoundPlayer(const OpenAlSoundPlayer&) = delete;
    OpenAlSoundPlayer& operator=(const OpenAlSoundPlayer&) = delete;

    bool available() const;

    // Loads the nine wave files from `wavFolder`. A missing file leaves its sound silent;
    // a file that cannot be read or played is reported through `onError`. Without a device
    // the files are still read, so that broken ones are reported all the same.
    void loadSounds(const std::filesystem::path& wavFolder, const ErrorHandler& onError);

    // Ball sound 0-2 from its start at `frequencyHz`; a new ball sound cuts off the last one.
    // Frequency 0 plays the file at its own rate.
    void playBall(int ballSound, int frequencyHz) override;
    // An effect on the first idle voice of a small pool, so effects overlap.
    void playEffect(core::SoundEffect effect) override;

    // What is playing, for status displays and tests.
    bool hasSound(int index) const;
    std::optional<float> ballPitch() const;
    bool ballPlaying() const;
    int effectsPlaying() const;

    static constexpr int kEffectVoices = 6;

  private:
    // The OpenAL objects; kept out of this header so that its users need no OpenAL headers.
    struct Device;
    std::unique_ptr<Device> device_;
};

}  // namespace zephron::audio
