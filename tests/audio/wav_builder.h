// Builds wave files byte by byte, including deliberately broken ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zephron::audio::test_support {

// Tests fill these fields by position in the order formatTag, channels, sampleRate, bits, frames,
// so halfPeriod keeps its default of 2 there. A formatTag of 1 is plain PCM in the WAVE format.
struct WavSpec {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 11025;
    std::uint16_t bits = 8;
    std::uint32_t frames = 100;
    std::uint32_t halfPeriod = 2;  // frames per half wave of the square tone
};

// Appends fields to bytes in little-endian order. Each method returns *this so a chunk can be
// written as one chained call.
class ByteWriter {
  public:
    // Copies exactly four characters and no terminator, so the argument must hold at least four.
    ByteWriter& tag(const char* t) {
        bytes.insert(bytes.end(), t, t + 4);
        return *this;
    }
    // Takes a 32-bit value but keeps only its low 16 bits: 0x12345 writes 0x45 then 0x23.
    ByteWriter& u16(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    // Writes the low half first, which gives the whole value in little-endian order.
    ByteWriter& u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        return u16(v >> 16);
    }
    ByteWriter& fill(std::size_t n, std::uint8_t value) {
        bytes.insert(bytes.end(), n, value);
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

// Block alignment is channels × bits / 8. For stereo 16-bit that is 4, and the byte rate is
// sampleRate × 4. The declared chunk size of 16 matches the eight fields written after it.
inline ByteWriter FmtChunk(ByteWriter w, const WavSpec& s) {
    const std::uint32_t block = s.channels * s.bits / 8u;
    return w.tag("fmt ")
        .u32(16)
        .u16(s.formatTag)
        .u16(s.channels)
        .u32(s.sampleRate)
        .u32(s.sampleRate * block)
        .u16(block)
        .u16(s.bits);
}

// A square tone, loud enough to find again in a rendered output.
inline std::vector<std::uint8_t> SampleData(const WavSpec& s) {
    ByteWriter w;
    for (std::uint32_t f = 0; f < s.frames; ++f) {
        // Frames alternate in runs of halfPeriod: with the default 2, frames 0 and 1 are high, 2
        // and 3 are low, 4 and 5 are high again.
        const bool high = (f / s.halfPeriod) % 2 == 0;
        for (std::uint16_t c = 0; c < s.channels; ++c) {
            if (s.bits == 8) {
                // 8-bit WAVE samples are unsigned around 128, so 200 and 56 are ±72. 16-bit
                // samples are signed, and the cast turns -20000 into its two's-complement bit
                // pattern before the low and high bytes are written.
                w.bytes.push_back(high ? 200 : 56);
            } else {
                w.u16(high ? 20000u : static_cast<std::uint16_t>(-20000));
            }
        }
    }
    return w.bytes;
}

inline std::vector<std::uint8_t> MakeWav(const WavSpec& s) {
    const auto data = SampleData(s);
    ByteWriter w;
    // The RIFF size counts everything after itself: 4 for "WAVE", 24 for the fmt chunk header and
    // body, 8 for the data header, and then the samples.
    w.tag("RIFF").u32(static_cast<std::uint32_t>(36 + data.size())).tag("WAVE");
    w = FmtChunk(w, s);
    w.tag("data").u32(static_cast<std::uint32_t>(data.size()));
    w.bytes.insert(w.bytes.end(), data.begin(), data.end());
    return w.bytes;
}

// Replaces any existing file at the path. A failure to open or write is not reported.
inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zephron::audio::test_support
