/*
 * Converts between Shift-JIS bytes and UTF-8. Double-byte characters go through one table indexed
 * by lead-byte position and trail offset, while ASCII and half-width katakana are handled
 * arithmetically. Decoding looks each pair up directly, and encoding uses a reverse map built from
 * the same table on the first fromUtf8 call. prefixLength cuts text to a byte limit using only the
 * lead-byte ranges, without the table.
 */
#include "core/sjis.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace zephron::core::sjis {
namespace {

#include "sjis_table.inc"

constexpr int kTrailFirst = 0x40;
constexpr int kTrailLast = 0xFC;
// 0x40 through 0xFC gives 189 trail slots, the row width of kDoubleByteTable for each lead byte.
constexpr int kTrailCount = kTrailLast - kTrailFirst + 1;

int leadIndex(unsigned char lead) {
    const auto* end = std::end(kLeadBytes);
    const auto* it = std::find(std::begin(kLeadBytes), end, lead);
    // -1 marks a byte missing from kLeadBytes; toUtf8 then yields U+FFFD for it.
    return it == end ? -1 : static_cast<int>(it - std::begin(kLeadBytes));
}

bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Reads one code point from UTF-8; malformed input yields U+FFFD and advances one byte.
char32_t readUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The continuation bytes must all lie inside `s`. For example, with size 2, i 0 and extra 2,
    // index 2 is needed, so the sequence is malformed.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the first byte is skipped, so the bytes after it are read again as new
            // sequences.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

const std::unordered_map<char32_t, std::uint16_t>& encodeMap() {
    static const auto map = [] {
        std::unordered_map<char32_t, std::uint16_t> m;
        const int leads = static_cast<int>(std::size(kLeadBytes));
        for (int li = 0; li < leads; ++li) {
            for (int t = 0; t < kTrailCount; ++t) {
                const char32_t cp = kDoubleByteTable[li * kTrailCount + t];
                // A zero slot has no character; toUtf8 treats the same slot as an invalid pair.
                if (cp == 0)
                    continue;
                // The first pair in table order is the code page's preferred encoding.
                m.emplace(cp, static_cast<std::uint16_t>((kLeadBytes[li] << 8) | (kTrailFirst + t)));
            }
        }
        return m;
    }();
    return map;
}

}  // namespace

std::string toUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size() * 2);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else if (b >= 0xA1 && b <= 0xDF) {
            // Byte 0xA1 maps to U+FF61 and 0xDF to U+FF9F; fromUtf8 reverses the same range.
            appendUtf8(out, 0xFF61 + (b - 0xA1));  // half-width katakana
        } else if (isLeadByte(b) && i + 1 < in.size()) {
            const auto trail = static_cast<unsigned char>(in[i + 1]);
            const int li = leadIndex(b);
            char32_t cp = 0;
            if (li >= 0 && trail >= kTrailFirst && trail <= kTrailLast) {
                cp = kDoubleByteTable[li * kTrailCount + (trail - kTrailFirst)];
            }
            if (cp != 0) {
                appendUtf8(out, cp);
                ++i;
            } else {
                appendUtf8(out, 0xFFFD);
            }
        } else {
            appendUtf8(out, 0xFFFD);
        }
    }
    return out;
}

std::string fromUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    const auto& map = encodeMap();
    for (std::size_t i = 0; i < in.size();) {
        const char32_t cp = readUtf8(in, i);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp >= 0xFF61 && cp <= 0xFF9F) {
            out.push_back(static_cast<char>(0xA1 + (cp - 0xFF61)));
        } else if (auto it = map.find(cp); it != map.end()) {
            out.push_back(static_cast<char>(it->second >> 8));
            out.push_back(static_cast<char>(it->second & 0xFF));
        } else {
            // Each character outside the code page becomes one '?', including U+FFFD produced by
            // malformed UTF-8.
            out.push_back('?');
        }
    }
    return out;
}

std::size_t prefixLength(std::string_view in, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        // A lead byte at the very end counts as one byte. With lead, trail, lead, trail and
        // maxBytes 3, the result is 2, which keeps the second pair whole.
        const std::size_t len = (isLeadByte(b) && i + 1 < in.size()) ? 2 : 1;
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return i;
}

}  // namespace zephron::core::sjis
