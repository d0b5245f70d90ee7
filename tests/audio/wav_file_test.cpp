/*
 * Tests ParseWav and ReadWavFile against byte images assembled with wav_builder.h. They cover
 * valid PCM layouts, skipped foreign chunks, the extensible format, a truncated final frame, a
 * table of malformed inputs and real file reads. The result type is a variant that holds either a
 * WavSound or an error string. Sound() unwraps it so each test can check fields directly.
 */
#include "ui/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "wav_builder.h"

using namespace zephron::audio;

namespace zephron::audio {
namespace {

using test_support::ByteWriter;
using test_support::MakeWav;
using test_support::WavSpec;

// On an error string this records a failure but still returns a static empty sound, so the
// caller's later expectations run instead of dereferencing null.
const WavSound& Sound(const WavResult& r) {
    if (const auto* error = std::get_if<std::string>(&r)) {
        ADD_FAILURE() << "unexpected error: " << *error;
    }
    static const WavSound kEmpty;
    const auto* sound = std::get_if<WavSound>(&r);
    return sound != nullptr ? *sound : kEmpty;
}

// Covers 8 and 16 bits in mono and stereo. The frame counts include a single frame and odd counts
// such as 301 and 17.
TEST(WavFile, ReadsEveryPcmLayout) {
    const WavSpec cases[] = {
        {1, 1, 11025, 8, 300},
        {1, 1, 22050, 16, 301},
        {1, 2, 44100, 8, 17},
        {1, 2, 8000, 16, 1},
    };
    for (const WavSpec& format : cases) {
        SCOPED_TRACE(::testing::Message() << format.channels << " ch, " << format.bits << " bit");
        const WavResult r = ParseWav(MakeWav(format));
        const WavSound& s = Sound(r);
        EXPECT_EQ(s.channels, format.channels);
        EXPECT_EQ(s.bitsPerSample, format.bits);
        EXPECT_EQ(s.sampleRate, static_cast<int>(format.sampleRate));
        EXPECT_EQ(s.frameCount(), format.frames);
    }
}

// Four 16-bit mono frames take 8 bytes, so samples holds raw bytes. With halfPeriod 2, frames 2
// and 3 are low, which puts -20000 at byte offset 4. Using memcpy reads each value in host byte
// order.
TEST(WavFile, SixteenBitSamplesComeOutInMachineOrder) {
    const WavResult r = ParseWav(MakeWav({1, 1, 11025, 16, 4}));
    const WavSound& s = Sound(r);
    ASSERT_EQ(s.samples.size(), 8u);
    std::int16_t first = 0;
    std::int16_t third = 0;
    std::memcpy(&first, &s.samples[0], 2);
    std::memcpy(&third, &s.samples[4], 2);
    EXPECT_EQ(first, 20000);
    EXPECT_EQ(third, -20000);
}

// The RIFF size of 0 and a LIST chunk placed before fmt check that the parser walks chunks by
// their own headers. The LIST chunk's odd length of 3 must be followed by one pad byte to reach an
// even boundary.
TEST(WavFile, SkipsOtherChunksAndTheirPadding) {
    const WavSpec format{1, 1, 11025, 8, 10};
    ByteWriter w;
    w.tag("RIFF").u32(0).tag("WAVE");              // a wrong RIFF size is common and harmless
    w.tag("LIST").u32(3).fill(3, 'x').fill(1, 0);  // odd size plus one pad byte
    w = test_support::FmtChunk(w, format);
    w.tag("fact").u32(4).u32(10);
    const auto data = test_support::SampleData(format);
    w.tag("data").u32(static_cast<std::uint32_t>(data.size()));
    w.bytes.insert(w.bytes.end(), data.begin(), data.end());
    EXPECT_EQ(Sound(ParseWav(w.bytes)).frameCount(), 10u);
}

// A 40-byte fmt body is the 16 basic bytes plus a 2-byte extension size plus a 22-byte extension.
// Format 0xFFFE is the extensible tag, here mono 22050 Hz 16-bit with block 2. The extension holds
// valid bits (16), a channel mask (4) and a 16-byte sub-format whose first two bytes are 1. A
// 4-byte data chunk gives 2 frames.
TEST(WavFile, ExtensibleFormatWithPcmInsideIsRead) {
    ByteWriter w;
    w.tag("RIFF").u32(0).tag("WAVE");
    w.tag("fmt ").u32(40).u16(0xFFFE).u16(1).u32(22050).u32(44100).u16(2).u16(16);
    w.u16(22).u16(16).u32(4).u16(1).fill(14, 0);  // sub-format GUID starting with PCM's tag
    w.tag("data").u32(4).u16(1).u16(2);
    const WavResult r = ParseWav(w.bytes);
    const WavSound& s = Sound(r);
    EXPECT_EQ(s.sampleRate, 22050);
    EXPECT_EQ(s.frameCount(), 2u);
}

// Stereo 16-bit frames are 4 bytes, so 5 frames fill 20 bytes. The 44-byte header ends with the
// data size at offset 40, and since 20 is below 256 only that low byte needs changing. 17 ÷ 4
// gives 4 whole frames with 1 byte left over.
TEST(WavFile, PartialLastFrameIsDropped) {
    auto bytes = MakeWav({1, 2, 11025, 16, 5});
    // Claim three bytes fewer than the five whole frames hold (20 bytes).
    bytes[40] = 17;
    bytes.resize(bytes.size() - 3);
    EXPECT_EQ(Sound(ParseWav(bytes)).frameCount(), 4u);
}

// Pairs a label for SCOPED_TRACE with a builder, so each malformed image is made only when its
// case runs.
struct BrokenCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
};

// Every case must produce an error variant whose message is not empty.
TEST(WavFile, BrokenFilesAreRefusedWithAReason) {
    const WavSpec good{1, 1, 11025, 8, 100};
    const BrokenCase cases[] = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }},
        {"not RIFF",
         [&] {
             auto b = MakeWav(good);
             // Offset 0 is the first letter of "RIFF".
             b[0] = 'X';
             return b;
         }},
        {"RIFF but not WAVE",
         [&] {
             auto b = MakeWav(good);
             // Offset 8 holds the RIFF form type, normally "WAVE".
             std::memcpy(&b[8], "AVI ", 4);
             return b;
         }},
        {"data cut short",
         [&] {
             auto b = MakeWav(good);
             // Removes 10 of the 100 sample bytes, so the data header promises more bytes than the
             // file holds.
             b.resize(b.size() - 10);
             return b;
         }},
        {"fmt cut short",
         [&] {
             auto b = MakeWav(good);
             // Keeps the 12-byte RIFF header, the 8-byte fmt header and only 10 of the 16 fmt body
             // bytes.
             b.resize(30);
             return b;
         }},
        {"float samples",
         [] {
             // Format tag 3 is IEEE float; the next case uses tag 2, ADPCM.
             return MakeWav({3, 1, 11025, 16, 10});
         }},
        {"ADPCM",
         [] {
             return MakeWav({2, 1, 11025, 8, 10});
         }},
        {"24-bit",
         [] {
             // SampleData writes two bytes per sample for any width other than 8, so only the fmt
             // fields mark this as 24-bit.
             return MakeWav({1, 1, 11025, 24, 10});
         }},
        {"three channels",
         [] {
             return MakeWav({1, 3, 11025, 8, 10});
         }},
        {"zero rate",
         [] {
             return MakeWav({1, 1, 0, 8, 10});
         }},
        {"no samples",
         [] {
             // Zero frames gives a data chunk of length 0.
             return MakeWav({1, 1, 11025, 8, 0});
         }},
        {"short fmt",
         [] {
             ByteWriter w;
             // The fmt chunk declares 8 bytes and holds only the tag, the channel count and the
             // rate.
             w.tag("RIFF").u32(0).tag("WAVE").tag("fmt ").u32(8).u16(1).u16(1).u32(11025);
             return w.bytes;
         }},
        {"block size lies",
         [&] {
             auto b = MakeWav(good);
             // The fmt body starts at offset 20. Tag, channels, rate and byte rate take 12 bytes,
             // which puts block alignment at offset 32. 8-bit mono implies 1 there, not 4.
             b[32] = 4;
             return b;
         }},
        {"data before fmt",
         [] {
             ByteWriter w;
             // A 2-byte data chunk appears before any fmt chunk has given the layout.
             w.tag("RIFF").u32(0).tag("WAVE").tag("data").u32(2).u16(0);
             return w.bytes;
         }},
        {"no data chunk",
         [&] {
             ByteWriter w;
             w.tag("RIFF").u32(0).tag("WAVE");
             // Only the RIFF header and a fmt chunk; no data chunk follows.
             return test_support::FmtChunk(w, good).bytes;
         }},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WavResult r = ParseWav(c.make());
        ASSERT_TRUE(std::holds_alternative<std::string>(r));
        EXPECT_FALSE(std::get<std::string>(r).empty());
    }
}

TEST(WavFile, FileThatCannotBeOpenedGivesTheSystemsReason) {
    // The file name under the temporary directory is expected not to exist.
    const WavResult r = ReadWavFile(std::filesystem::temp_directory_path() / "zephron-no-such-sound.wav");
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_FALSE(std::get<std::string>(r).empty());
}

TEST(WavFile, ReadsAFileFromDisk) {
    const auto path = std::filesystem::temp_directory_path() / "zephron-wav-file-test.wav";
    test_support::WriteFile(path, MakeWav({1, 1, 22050, 16, 64}));
    EXPECT_EQ(Sound(ReadWavFile(path)).frameCount(), 64u);
    // EXPECT does not abort the test, so the temporary file is removed even when the frame count
    // is wrong.
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace zephron::audio
