/*
 * Parses RIFF WAVE data into PCM samples for playback, returning either the sound or a message for
 * the player. ReadWavFile loads the whole file and hands the bytes to ParseWav. ParseWav walks the
 * chunks, takes the format from a fmt chunk through ReadFormat and copies the first data chunk
 * that follows it. Only 8- or 16-bit PCM with one or two channels is accepted, and 16-bit samples
 * are put into the machine's byte order.
 */
#include "ui/audio/wav_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

namespace zephron::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the little-endian value byte by byte, so the result is the same whatever the host's byte
// order.
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

std::string SystemErrorText() {
    // Read at once because later library calls may change errno; 0 means no system reason was set,
    // so a general message is used instead.
    const int code = errno;
    return code != 0 ? std::error_code(code, std::system_category()).message()
                     : std::string("ファイルを読み込めません");
}

struct Format {
    int channels = 0;
    int bits = 0;
    int rate = 0;
    int blockAlign = 0;
};

// Reads a "fmt " chunk body; an empty optional with `error` set when it cannot be played.
std::optional<Format> ReadFormat(std::span<const std::uint8_t> body, std::string& error) {
    if (body.size() < 16) {
        error = "WAVEファイルの形式情報が壊れています";
        return std::nullopt;
    }
    std::uint16_t tag = Le16(body.data());
    // WAVE_FORMAT_EXTENSIBLE carries the real format in the first two bytes of its sub-format GUID.
    if (tag == kFormatExtensible && body.size() >= 26) {
        tag = Le16(body.data() + 24);
    }
    Format f;
    f.channels = Le16(body.data() + 2);
    f.rate = static_cast<int>(Le32(body.data() + 4));
    f.blockAlign = Le16(body.data() + 12);
    f.bits = Le16(body.data() + 14);
    if (tag != kFormatPcm || (f.bits != 8 && f.bits != 16) || (f.channels != 1 && f.channels != 2)) {
        error = "対応していない形式のWAVEファイルです（8/16ビットPCM、モノラル/ステレオのみ）";
        return std::nullopt;
    }
    // The block align must equal one frame's bytes: stereo 16-bit gives 2 * 16 / 8 = 4. A mismatch
    // marks a damaged header.
    if (f.rate <= 0 || f.blockAlign != f.channels * f.bits / 8) {
        error = "WAVEファイルの形式情報が壊れています";
        return std::nullopt;
    }
    return f;
}

}  // namespace

std::size_t WavSound::frameCount() const {
    const std::size_t frameBytes =
        static_cast<std::size_t>(channels) * static_cast<std::size_t>(bitsPerSample / 8);
    // Zero channels or fewer than 8 bits give 0 frames instead of a division by zero.
    return frameBytes == 0 ? 0 : samples.size() / frameBytes;
}

WavResult ParseWav(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || !IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE")) {
        return std::string("WAVEファイルではありません");
    }
    std::optional<Format> format;
    std::size_t pos = 12;
    // Chunks are walked by the bytes actually present; the RIFF size field is often wrong.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* header = bytes.data() + pos;
        const std::size_t size = Le32(header + 4);
        const std::size_t bodyStart = pos + 8;
        // Compared against the bytes left after the header, rather than adding size to bodyStart,
        // so a huge size field cannot overflow; the loop condition keeps bodyStart within the
        // data.
        if (size > bytes.size() - bodyStart) {
            return std::string("WAVEファイルが途中で切れています");
        }
        const auto body = bytes.subspan(bodyStart, size);
        if (IsTag(header, "fmt ")) {
            std::string error;
            // A later fmt chunk replaces an earlier one, and an unusable one ends parsing at once.
            format = ReadFormat(body, error);
            if (!format) {
                return error;
            }
        } else if (IsTag(header, "data")) {
            if (!format) {
                return std::string("WAVEファイルの形式情報がありません");
            }
            WavSound sound;
            sound.channels = format->channels;
            sound.bitsPerSample = format->bits;
            sound.sampleRate = format->rate;
            // Drops a trailing partial frame: 1003 bytes with a block align of 4 keep 1000.
            const std::size_t usable = size - size % static_cast<std::size_t>(format->blockAlign);
            if (usable == 0) {
                return std::string("WAVEファイルに音のデータがありません");
            }
            sound.samples.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(usable));
            if (sound.bitsPerSample == 16) {
                // The file is little-endian; OpenAL wants the machine's order.
                for (std::size_t i = 0; i + 1 < usable; i += 2) {
                    const std::uint16_t v = Le16(&sound.samples[i]);
                    std::memcpy(&sound.samples[i], &v, 2);
                }
            }
            return sound;
        }
        // Chunk bodies are padded to an even length.
        pos = bodyStart + size + (size & 1);
    }
    return std::string(format ? "WAVEファイルに音のデータがありません"
                              : "WAVEファイルの形式情報がありません");
}

WavResult ReadWavFile(const std::filesystem::path& path) {
    // Reset so that an errno left by earlier code is not reported as this file's reason.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return SystemErrorText();
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return SystemErrorText();
    }
    return ParseWav(bytes);
}

}  // namespace zephron::audio
