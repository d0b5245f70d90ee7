// A small reader for RIFF/WAVE files holding uncompressed PCM sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace zephron::audio {

struct WavSound {
    int channels = 0;       // 1 mono, 2 stereo
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
    int sampleRate = 0;     // Hz
    // Whole frames only. 16-bit samples are in the machine's byte order.
    std::vector<std::uint8_t> samples;

    std::size_t frameCount() const;
};

// Either the sound or a message for the player explaining why it cannot be used.
using WavResult = std::variant<WavSound, std::string>;

WavResult ParseWav(std::span<const std::uint8_t> bytes);

// Reads and parses a file; a file that cannot be read gives the system's error text.
WavResult ReadWavFile(const std::filesystem::path& path);

}  // namespace zephron::audio
