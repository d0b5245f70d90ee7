// A private folder per test and settings-file slots built byte by byte, independently of the
// encoder under test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/binary_io.h"
#include "support/temp_folder.h"

namespace zephron::testing {

// A folder under the system's temporary folder, removed with everything in it at the end.
// An absolute path for a test: the POSIX path itself, or on Windows that path on drive C: (there
// "/x" names a place on the current drive, which the settings resolve against the program folder).
inline std::string AbsoluteTestPath(const std::string& posixPath) {
#ifdef _WIN32
    return "C:" + posixPath;
#else
    return posixPath;
#endif
}

// A file in a folder, with the system's own separator.
inline std::string InFolder(const std::string& folder, std::string_view name) {
    const std::u8string text =
        (core::pathFromUtf8(folder) / core::pathFromUtf8(std::string(name))).u8string();
    return std::string(text.begin(), text.end());
}

inline void put16(core::Bytes& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// A 128-byte text slot: key, byte length, the Shift-JIS bytes, zeros.
inline core::Bytes TextSlot(int key, std::string_view sjisBytes) {
    core::Bytes slot;
    put16(slot, key);
    put16(slot, static_cast<int>(sjisBytes.size()));
    slot.insert(slot.end(), sjisBytes.begin(), sjisBytes.end());
    slot.resize(128, 0);
    return slot;
}

// A 128-byte restart slot: the fourteen integers, zeros.
inline core::Bytes RestartSlot(const std::array<int, 14>& values) {
    core::Bytes slot;
    for (int v : values)
        put16(slot, v);
    slot.resize(128, 0);
    return slot;
}

inline core::Bytes DefaultRestartSlot(int level) {
    return RestartSlot({level + 10, 0, level, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

inline core::Bytes Join(const std::vector<core::Bytes>& slots) {
    core::Bytes all;
    for (const core::Bytes& s : slots)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

inline void WriteBytes(const std::string& path, const core::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline core::Bytes ReadBytes(const std::string& path) {
    core::Bytes bytes;
    core::readFile(path, bytes);
    return bytes;
}

// Slot `key` of a whole file (empty when the file is shorter).
inline core::Bytes SlotOf(const core::Bytes& file, int key) {
    const std::size_t start = static_cast<std::size_t>(key - 1) * 128;
    if (file.size() < start + 128)
        return {};
    return core::Bytes(file.begin() + static_cast<std::ptrdiff_t>(start),
                       file.begin() + static_cast<std::ptrdiff_t>(start + 128));
}

}  // namespace zephron::testing
