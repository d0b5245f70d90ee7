/*
 * Checks the IPv4 address type's three text forms and its unicast rule, each against a table of
 * cases. The dotted form is read strictly. The header field is the dotted form left-aligned in 15
 * characters and must name a single machine. The padded form gives each octet three columns. The
 * unicast rule is checked on values built directly, with no socket involved.
 */
#include <gtest/gtest.h>

#include "network/model/ipv4_address.h"

using namespace zephron::network;

namespace {

// One text and whether parsing it must succeed.
struct DottedCase {
    const char* text;
    bool valid;
};

TEST(Ipv4Address, DottedFormIsReadStrictly) {
    // Strict reading: four decimal parts of 0 to 255, with no leading zeros, signs, hex prefix,
    // surrounding whitespace, empty parts or full-width digits.
    const DottedCase cases[] = {
        {"192.168.1.10", true}, {"0.0.0.0", true},     {"255.255.255.255", true}, {"10.0.0.1", true},
        {"256.1.1.1", false},   {"1.2.3", false},      {"1.2.3.4.5", false},      {"1..3.4", false},
        {"01.2.3.4", false},    {"-1.2.3.4", false},   {"+1.2.3.4", false},       {"1.2.3.4 ", false},
        {" 1.2.3.4", false},    {"1.2.3.1000", false}, {"a.b.c.d", false},        {"", false},
        {"1.2.3.4.", false},    {"１.2.3.4", false},   {"1.2.3.4\n", false},      {"0x1.2.3.4", false},
    };
    for (const DottedCase& c : cases)
        EXPECT_EQ(ParseDotted(c.text).has_value(), c.valid) << c.text;
}

TEST(Ipv4Address, HeaderFieldMustBeFifteenCharactersOfUnicast) {
    // Only the dotted form left-aligned and filled with trailing spaces to exactly 15 characters
    // is read. The address must also be unicast, so an address that parses can still fail this
    // check.
    const DottedCase cases[] = {
        {"192.168.1.10   ", true},  {"127.0.0.2      ", true},
        {"223.255.255.254", true},  {"0.0.0.0        ", false},  // the unspecified address
        {"0.1.2.3        ", false},                              // "this network"
        {"255.255.255.255", false},                              // broadcast
        {"224.0.0.1      ", false},                              // multicast
        {"239.1.2.3      ", false}, {"240.0.0.1      ", false},  // reserved
        {"192.168.1.10", false},                                 // too short
        {"   192.168.1.10", false},                              // leading spaces
        {"192.168.1  .10 ", false},                              // the list's padded form is not the header's
        {"192.168.1.10  x", false},
    };
    for (const DottedCase& c : cases)
        EXPECT_EQ(ParseHeaderAddress(c.text).has_value(), c.valid) << '"' << c.text << '"';
}

// The link sends only to addresses this rule allows; checked here without a socket, so that a
// fault could never put a datagram on a real network. The block decides: "this network" (0),
// single machines (1-223), multicast (224-239), reserved up to the broadcast address (240-255).
TEST(Ipv4Address, OnlySingleMachinesAreAddressed) {
    for (int first = 0; first <= 255; ++first) {
        const bool singleMachine = first >= 1 && first <= 223;
        for (const std::uint8_t last : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{255}}) {
            const Ipv4 address{{static_cast<std::uint8_t>(first), last, last, last}};
            EXPECT_EQ(address.isUnicast(), singleMachine) << address.dotted();
        }
    }
    // Both loopback test addresses must count as single machines, so the link tests may send to
    // them.
    for (const char* to : {"127.0.0.1", "127.0.0.2"})
        EXPECT_TRUE(ParseDotted(to)->isUnicast()) << to;
}

TEST(Ipv4Address, PaddedAndDottedFormsConvertBothWays) {
    const struct {
        const char* dotted;
        const char* padded;
        const char* header;
    } cases[] = {
        {"192.168.1.10", "192.168.1  .10 ", "192.168.1.10   "},
        {"192.168.0.5", "192.168.0  .5  ", "192.168.0.5    "},
        {"1.22.133.4", "1  .22 .133.4  ", "1.22.133.4     "},
        {"255.255.255.255", "255.255.255.255", "255.255.255.255"},
    };
    for (const auto& c : cases) {
        const auto address = ParseDotted(c.dotted);
        ASSERT_TRUE(address) << c.dotted;
        EXPECT_EQ(address->padded(), c.padded);
        EXPECT_EQ(address->headerField(), c.header);
        // Reading the padded form back must give the same dotted text, so the two forms convert
        // both ways without loss.
        const auto back = ParsePadded(c.padded);
        ASSERT_TRUE(back) << c.padded;
        EXPECT_EQ(back->dotted(), c.dotted);
    }
}

TEST(Ipv4Address, PaddedFormRefusesOtherLayouts) {
    // Refused: the header layout, a space or an empty field inside an octet's columns, 14
    // characters, commas instead of dots, and an octet above 255.
    for (const char* text : {"192.168.1.10   ", " 92.168.1  .10 ", "192.168.1  .10", "192,168,1  ,10 ",
                             "300.168.1  .10 ", "19 .1 8.1  .10 ", "   .168.1  .10 "}) {
        EXPECT_FALSE(ParsePadded(text)) << '"' << text << '"';
    }
}

}  // namespace
