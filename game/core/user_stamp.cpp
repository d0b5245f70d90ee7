#include "core/user_stamp.h"

#include <initializer_list>

namespace zephron::core {
namespace {

// 64-bit FNV-1a over the ID's bytes, then over each number's four little-endian bytes, with
// the count of numbers mixed in first so that the two forms never share a value by design.
std::uint64_t mix(std::string_view userId, std::initializer_list<std::int32_t> numbers) {
    std::uint64_t h = 14695981039346656037ull;
    const auto byte = [&h](std::uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    byte(static_cast<std::uint8_t>(numbers.size()));
    for (char c : userId)
        byte(static_cast<std::uint8_t>(c));
    for (std::int32_t n : numbers) {
        const auto u = static_cast<std::uint32_t>(n);
        for (int i = 0; i < 4; ++i)
            byte(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    return h;
}

// A whole number in [0, 2^52): exact as a double, so a stored stamp compares equal after a
// round trip through a file, and never the reserved -1.
double asStamp(std::uint64_t h) {
    return static_cast<double>(h >> 12);
}

}  // namespace

double UserStamp(std::string_view userId, std::int32_t number) {
    if (userId.empty())
        return kNoAuthorStamp;
    return asStamp(mix(userId, {number}));
}

double UserStamp(std::string_view userId, std::int32_t first, std::int32_t second) {
    if (userId.empty())
        return kNoAuthorStamp;
    return asStamp(mix(userId, {first, second}));
}

}  // namespace zephron::core
