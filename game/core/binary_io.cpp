/*
 * Out-of-line parts of the little-endian record writer, and the conversion of UTF-8 path text into
 * a filesystem path.
 */
#include "core/binary_io.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zephron::core {

void RecordWriter::putRaw(std::string_view raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
}

void RecordWriter::putFixed(std::string_view raw, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        bytes_.push_back(i < raw.size() ? static_cast<std::uint8_t>(raw[i]) : ' ');
}

// Emits the low n bytes of v, least significant first: v = 0x1234 with n = 2 gives 0x34, then
// 0x12.
void RecordWriter::putLittle(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::filesystem::path pathFromUtf8(const std::string& utf8) {
    // Going through std::u8string makes the bytes be read as UTF-8 rather than the narrow locale
    // encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace zephron::core
