/*
 * Checks the match datagram format: a six-character kind, a bar, a fifteen-character address
 * field, a bar, then a Shift-JIS payload. FormatDatagram builds such datagrams. ParseDatagram
 * turns them back into a message holding the kind, the address field, the sender and the payload,
 * both as decoded text and as raw bytes. TrimMessage prepares message text. The tests format
 * datagrams, parse them back, and list byte strings that parsing must reject.
 */
#include <gtest/gtest.h>

#include "core/sjis.h"
#include "network/model/match_message.h"

using namespace zephron::network;
namespace sjis = zephron::core::sjis;

namespace {

// Its dotted form has 12 characters, so the address field pads it with three spaces to fill 15.
const Ipv4 kOwn{{192, 168, 1, 10}};

TEST(MatchMessage, FormatsKindAddressAndShiftJisPayload) {
    EXPECT_EQ(FormatDatagram(MessageKind::Request, kOwn, "ビジター"),
              "taireq|192.168.1.10   |" + sjis::fromUtf8("ビジター"));
    // A kind text shorter than six characters is padded with a trailing space, and an empty
    // payload leaves the datagram ending at the second bar.
    EXPECT_EQ(FormatDatagram(MessageKind::RequestAccepted, kOwn, ""), "taiOK |192.168.1.10   |");
    EXPECT_EQ(FormatDatagram(MessageKind::PitchingPoints, kOwn, "150"), "taipp |192.168.1.10   |150");
}

TEST(MatchMessage, EveryKindRoundTrips) {
    const MessageKind kinds[] = {
        MessageKind::SearchCheck,       MessageKind::SearchReply,        MessageKind::Request,
        MessageKind::RequestAccepted,   MessageKind::RequestDeclined,    MessageKind::BattingOrder,
        MessageKind::RequesterHandicap, MessageKind::RequestedHandicap,  MessageKind::PitchingPoints,
        MessageKind::RequesterMessage,  MessageKind::ConditionsAccepted, MessageKind::ConditionsRefused,
        MessageKind::ReplyMessage,      MessageKind::MatchStopped,
    };
    for (MessageKind kind : kinds) {
        // Every kind text is exactly six characters, which keeps the address field at the same
        // offset for all kinds.
        EXPECT_EQ(KindText(kind).size(), 6u);
        // The payload mixes double-byte kanji, single-byte half-width katakana and ASCII, so the
        // round trip covers each Shift-JIS byte width.
        const auto m = ParseDatagram(FormatDatagram(kind, kOwn, "先攻 ｶﾅ abc"));
        ASSERT_TRUE(m) << KindText(kind);
        EXPECT_EQ(m->kind, kind);
        EXPECT_EQ(m->addressField, "192.168.1.10   ");
        EXPECT_EQ(m->sender, kOwn);
        EXPECT_EQ(m->payload, "先攻 ｶﾅ abc");
        EXPECT_EQ(m->payloadBytes, sjis::fromUtf8("先攻 ｶﾅ abc"));
    }
}

// Six kind characters, a bar, fifteen address characters and a bar make 23, the shortest datagram
// accepted; the 22-character case in the next test is rejected.
TEST(MatchMessage, TwentyThreeCharactersHaveAnEmptyPayload) {
    const auto m = ParseDatagram("taiNG |10.0.0.7       |");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, MessageKind::RequestDeclined);
    EXPECT_EQ(m->payload, "");
}

TEST(MatchMessage, MalformedDatagramsAreDropped) {
    const std::string good = "taireq|10.0.0.7       |";
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"taireq|10.0.0.7       ", "22 characters"},
        {"", "empty"},
        {"tairex|10.0.0.7       |x", "unknown kind"},
        {"TAIREQ|10.0.0.7       |x", "kinds are case-sensitive"},
        {"taiOK|10.0.0.7        |", "short kind without its space"},
        {"taireq 10.0.0.7       |x", "no bar after the kind"},
        {"taireq|10.0.0.7       :x", "no bar after the address"},
        {"taireq|0.0.0.0        |x", "unspecified sender"},
        {"taireq|255.255.255.255|x", "broadcast sender"},
        {"taireq|224.0.0.251    |x", "multicast sender"},
        {"taireq|10.0.0.700     |x", "octet out of range"},
        {"taireq|10.0.0.7 x     |x", "garbage in the address field"},
        {"taireq|host.example   |x", "a host name"},
        {"taireq|10.0.0.7       |\x82", "a lead byte without its trail byte"},
        {"taireq|10.0.0.7       |\x85\x40", "a double-byte code the code page lacks"},
        {"taireq|10.0.0.7       |\xFF", "a byte that is never Shift-JIS"},
        {std::string("taireq|10.0.0.7       |a\0b", 26), "a NUL byte"},
        {"taireq|10.0.0.7       |\x1B[2J", "a control character"},
        {good + std::string(kMaxDatagramBytes - good.size() + 1, 'a'), "too long"},
        {"taireq|10.0.0.\x82\x4F      |x", "a double-byte character inside the header"},
    };
    // Each case differs from a valid request in one respect, and its reason is printed if parsing
    // wrongly succeeds.
    for (const auto& c : cases)
        EXPECT_FALSE(ParseDatagram(c.bytes)) << c.why;
    // kMaxDatagramBytes is an inclusive limit: a datagram of exactly that length parses, while the
    // "too long" case, one byte longer, is dropped.
    EXPECT_TRUE(ParseDatagram(good + std::string(kMaxDatagramBytes - good.size(), 'a')));
}

TEST(MatchMessage, MessagesAreTrimmedAndCutToOneHundredCharacters) {
    EXPECT_EQ(TrimMessage("  よろしく  "), "よろしく");
    EXPECT_EQ(TrimMessage("\u3000 よろしく\u3000\n"), "よろしく");
    EXPECT_EQ(TrimMessage("   "), "");
    // Control characters such as STX, ESC and DEL are removed everywhere, while an inner newline
    // is kept and only the ends are trimmed.
    EXPECT_EQ(TrimMessage("\x02 a\x1B[0m\nb\x7F "), "a[0m\nb");
    std::string longText;
    for (int i = 0; i < 120; ++i)
        longText += "あ";
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += "あ";
    // The limit counts characters, not bytes: 120 three-byte UTF-8 characters are cut to the first
    // 100.
    EXPECT_EQ(TrimMessage(longText), hundred);
    // Trimming comes before the cut. If the cut came first, the leading space would take one of
    // the 100 places and only 99 characters would survive.
    EXPECT_EQ(TrimMessage(" " + hundred + " "), hundred);
}

}  // namespace
