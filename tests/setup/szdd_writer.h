// Writes files in the Microsoft LZ (SZDD) format: the header, then LZSS over a 4096-byte
// window that starts filled with spaces at position 4080. A flag byte precedes each group of
// eight items (bit set: a literal byte; bit clear: a two-byte back-reference of 3-18 bytes).
// The compressor looks back only into what it has already written.
#pragma once

#include <cstdint>
#include <string>

namespace zephron::setup::testing {

inline std::string CompressSzdd(const std::string& data, char missingChar) {
    std::string out = "SZDD\x88\xF0\x27\x33";
    out += 'A';
    out += missingChar;
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((data.size() >> shift) & 0xff);
    }
    std::size_t i = 0;
    while (i < data.size()) {
        const std::size_t flagAt = out.size();
        out += '\0';
        unsigned flags = 0;
        for (int item = 0; item < 8 && i < data.size(); ++item) {
            std::size_t bestLength = 0;
            std::size_t bestFrom = 0;
            const std::size_t earliest = i > 4078 ? i - 4078 : 0;
            for (std::size_t from = earliest; from < i; ++from) {
                std::size_t length = 0;
                while (length < 18 && i + length < data.size() && from + length < i &&
                       data[from + length] == data[i + length]) {
                    ++length;
                }
                if (length > bestLength) {
                    bestLength = length;
                    bestFrom = from;
                }
            }
            if (bestLength >= 3) {
                const unsigned position = static_cast<unsigned>((bestFrom + 4080) & 0xfff);
                out += static_cast<char>(position & 0xff);
                out += static_cast<char>(((position >> 4) & 0xf0) | (bestLength - 3));
                i += bestLength;
            } else {
                flags |= 1u << item;
                out += data[i];
                ++i;
            }
        }
        out[flagAt] = static_cast<char>(flags);
    }
    return out;
}

}  // namespace zephron::setup::testing
