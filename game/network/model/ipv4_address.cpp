/*
 * Converts IPv4 addresses between four octets and three text forms. All parsing goes through
 * parseOctet, which is strict about each number. ParseDotted splits the text at dots. ParsePadded
 * reads fixed three-character columns. ParseHeaderAddress combines a length check, dotted parsing
 * with trailing spaces and the unicast filter.
 */
#include "network/model/ipv4_address.h"

namespace zephron::network {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// One number of 1-3 digits without a leading zero, at most 255.
std::optional<std::uint8_t> parseOctet(std::string_view digits) {
    // Empty covers two adjacent dots and a trailing dot. The three-digit cap keeps v at most 999,
    // so it cannot overflow.
    if (digits.empty() || digits.size() > 3)
        return std::nullopt;
    // "0" is accepted, but "01" is refused.
    if (digits.size() > 1 && digits[0] == '0')
        return std::nullopt;
    int v = 0;
    for (char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

}  // namespace

std::string Ipv4::dotted() const {
    std::string out;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0)
            out += '.';
        // The uint8_t is promoted to int, so the number is written, not a character.
        out += std::to_string(octets[i]);
    }
    return out;
}

std::string Ipv4::padded() const {
    std::string out;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0)
            out += '.';
        std::string n = std::to_string(octets[i]);
        // Pads on the right, so "1" becomes "1  ".
        n.resize(3, ' ');
        out += n;
    }
    return out;
}

std::string Ipv4::headerField() const {
    std::string out = dotted();
    out.resize(kAddressFieldLength, ' ');
    return out;
}

std::uint32_t Ipv4::value() const {
    return (std::uint32_t{octets[0]} << 24) | (std::uint32_t{octets[1]} << 16) |
           (std::uint32_t{octets[2]} << 8) | std::uint32_t{octets[3]};
}

bool Ipv4::isUnicast() const {
    const int first = octets[0];
    // This refuses a first octet of 0 and anything from 224 up.
    return first != 0 && first < 224;
}

std::optional<Ipv4> ParseDotted(std::string_view text, bool allowTrailingSpaces) {
    if (allowTrailingSpaces) {
        // Only trailing spaces are stripped; a leading space still fails in parseOctet.
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
    }
    Ipv4 address;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t dot = text.find('.');
        const bool last = i == 3;
        // Each of the first three numbers must be followed by a dot, and the last must not be. For
        // example, "1.2.3" fails at the third number, and "1.2.3.4.5" fails at the fourth.
        if (last != (dot == std::string_view::npos))
            return std::nullopt;
        const auto octet = parseOctet(last ? text : text.substr(0, dot));
        if (!octet)
            return std::nullopt;
        address.octets[i] = *octet;
        if (!last)
            text.remove_prefix(dot + 1);
    }
    return address;
}

std::optional<Ipv4> ParsePadded(std::string_view text) {
    // The dots must sit at offsets 3, 7 and 11, so each number gets a three-character cell.
    if (text.size() != kAddressFieldLength || text[3] != '.' || text[7] != '.' || text[11] != '.')
        return std::nullopt;
    Ipv4 address;
    for (std::size_t i = 0; i < 4; ++i) {
        // "192.168.1  .10 " gives the cells "192", "168", "1  " and "10 ", which are trimmed
        // before parsing.
        std::string_view cell = text.substr(i * 4, 3);
        while (!cell.empty() && cell.back() == ' ')
            cell.remove_suffix(1);
        const auto octet = parseOctet(cell);
        if (!octet)
            return std::nullopt;
        address.octets[i] = *octet;
    }
    return address;
}

std::optional<Ipv4> ParseHeaderAddress(std::string_view field) {
    // The exact length is required before trimming, so a short unpadded address is refused here.
    if (field.size() != kAddressFieldLength)
        return std::nullopt;
    const auto address = ParseDotted(field, true);
    if (!address || !address->isUnicast())
        return std::nullopt;
    return address;
}

}  // namespace zephron::network
