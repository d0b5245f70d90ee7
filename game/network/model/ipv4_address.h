// IPv4 addresses as the match messages and the opponent list write them.
//   dotted form  "192.168.1.10"      four numbers without padding, joined by "."
//   padded form  "192.168.1  .10 "   each number left-aligned in 3 characters (the list's form)
//   header field "192.168.1.10   "   the dotted form padded on the right to 15 characters
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zephron::network {

struct Ipv4 {
    std::array<std::uint8_t, 4> octets{};

    std::string dotted() const;
    std::string padded() const;
    std::string headerField() const;
    std::uint32_t value() const;
    // An address a message may name as its sender: not 0.0.0.0/8, not multicast, not the
    // reserved block with the broadcast address.
    bool isUnicast() const;
    bool operator==(const Ipv4&) const = default;
};

constexpr std::size_t kAddressFieldLength = 15;

// Strict dotted form: four decimal numbers 0-255 of 1-3 digits (no sign, no leading zero),
// nothing else. Trailing spaces are allowed only when `allowTrailingSpaces` is set (the header
// field).
std::optional<Ipv4> ParseDotted(std::string_view text, bool allowTrailingSpaces = false);

// The padded form of the opponent list: exactly 15 characters, numbers at columns 1, 5, 9, 13.
std::optional<Ipv4> ParsePadded(std::string_view text);

// The sender address of a message: the 15-character header field holding a unicast address.
std::optional<Ipv4> ParseHeaderAddress(std::string_view field);

}  // namespace zephron::network
