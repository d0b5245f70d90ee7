// A private folder per test and personal-record slots built byte by byte, independently of
// the encoder under test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "core/binary_io.h"
#include "support/temp_folder.h"

namespace zephron::testing {

// Appends the low n bytes of v, least significant first. For example, -2 as 16 bits becomes FE FF.
inline void putLittle(core::Bytes& out, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void putDouble(core::Bytes& out, double v) {
    // memcpy copies the double's bit pattern without aliasing issues.
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    putLittle(out, bits, 8);
}

// The 128-byte slot of a level: its 77-byte record followed by zero bytes.
struct SlotValues {
    char code;
    double completed = 0;
    // Best -999 and worst 9999 are the values of an initial record.
    int best = -999;
    int worst = 9999;
    double total = 0, chance = 0, homeRuns = 0, strong = 0, hits = 0, weak = 0, misses = 0, started = 0;
};

inline core::Bytes LevelSlot(const SlotValues& v) {
    core::Bytes slot;
    slot.push_back(static_cast<std::uint8_t>(v.code));
    putDouble(slot, v.completed);
    // The cast to uint16_t keeps the 16-bit two's-complement pattern of negative scores.
    putLittle(slot, static_cast<std::uint16_t>(v.best), 2);
    putLittle(slot, static_cast<std::uint16_t>(v.worst), 2);
    for (double d : {v.total, v.chance, v.homeRuns, v.strong, v.hits, v.weak, v.misses, v.started})
        putDouble(slot, d);
    // Pads the 77 bytes written so far to 128 with zeros.
    slot.resize(128, 0);
    return slot;
}

inline char CodeOf(int level) {
    // Levels 1–9 use their digit, and level 10 uses 'X'.
    return level == 10 ? 'X' : static_cast<char>('0' + level);
}

// Ten initial slots, 1280 bytes, which tests compare against InitialPersonalFile.
inline core::Bytes FreshFile() {
    core::Bytes file;
    for (int level = 1; level <= 10; ++level) {
        const core::Bytes slot = LevelSlot({CodeOf(level)});
        file.insert(file.end(), slot.begin(), slot.end());
    }
    return file;
}

inline core::Bytes SlotOf(const core::Bytes& file, int n) {
    const std::size_t start = static_cast<std::size_t>(n - 1) * 128;
    // Returns an empty vector when the file does not hold all 128 bytes of slot n.
    if (file.size() < start + 128)
        return {};
    return core::Bytes(file.begin() + static_cast<std::ptrdiff_t>(start),
                       file.begin() + static_cast<std::ptrdiff_t>(start + 128));
}

inline void WriteBytes(const std::string& path, const core::Bytes& bytes) {
    // Truncates, so an earlier longer file leaves no tail.
    std::ofstream out(core::pathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline core::Bytes ReadBytes(const std::string& path) {
    core::Bytes bytes;
    // The result of readFile is ignored, so a failed read gives whatever bytes were read, possibly
    // none.
    core::readFile(path, bytes);
    return bytes;
}

}  // namespace zephron::testing
