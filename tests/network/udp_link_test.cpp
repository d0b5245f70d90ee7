// The UDP endpoints on two loopback addresses.
#include <gtest/gtest.h>

#include <QUdpSocket>

#include "loopback.h"
#include "network/model/match_message.h"
#include "network/ui/udp_match_link.h"

using namespace zephron::network;
using namespace zephron::network::test;

namespace {

class UdpLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        port = FreeLoopbackPort();
        ASSERT_NE(port, 0);
    }
    MatchEndpoint endpoint(const char* address) const { return {ParseDotted(address), port}; }

    quint16 port = 0;
};

// Both links bind the same free port and differ only in their loopback address, so each delivery
// also shows which address the datagram really came from.
TEST_F(UdpLinkTest, DatagramsTravelBetweenTwoAddressesUnchanged) {
    UdpMatchLink a(endpoint(kAddressA)), b(endpoint(kAddressB));
    std::vector<std::string> atA, atB;
    std::vector<Ipv4> fromAtA, fromAtB;  // where each really came from
    a.setReceiver([&](std::string_view d, const Ipv4& from) {
        atA.emplace_back(d);
        fromAtA.push_back(from);
    });
    b.setReceiver([&](std::string_view d, const Ipv4& from) {
        atB.emplace_back(d);
        fromAtB.push_back(from);
    });
    std::string reason;
    ASSERT_TRUE(a.open(reason)) << reason;
    ASSERT_TRUE(b.open(reason)) << reason;

    // The request is built as if from A. B must receive it byte for byte and report A as the
    // sender, so the link neither alters the text nor loses the real source address.
    const std::string request = FormatDatagram(MessageKind::Request, *ParseDotted(kAddressA), "ビジター");
    ASSERT_TRUE(a.send(*ParseDotted(kAddressB), request));
    ASSERT_TRUE(WaitFor([&] { return atB.size() == 1; }));
    EXPECT_EQ(atB[0], request);
    EXPECT_EQ(fromAtB[0], *ParseDotted(kAddressA));
    // The reply is a raw string rather than a formatted datagram, and it still arrives exactly as
    // sent.
    ASSERT_TRUE(b.send(*ParseDotted(kAddressA), "taiNG |127.0.0.2      |"));
    ASSERT_TRUE(WaitFor([&] { return atA.size() == 1; }));
    EXPECT_EQ(atA[0], "taiNG |127.0.0.2      |");
    EXPECT_EQ(fromAtA[0], *ParseDotted(kAddressB));
    EXPECT_TRUE(atB.size() == 1);  // nothing echoed back to the sender's own endpoint
}

TEST_F(UdpLinkTest, OversizedDatagramsAreDroppedUnread) {
    UdpMatchLink b(endpoint(kAddressB));
    std::vector<std::string> atB;
    b.setReceiver([&](std::string_view d, const Ipv4&) { atB.emplace_back(d); });
    std::string reason;
    ASSERT_TRUE(b.open(reason)) << reason;
    QUdpSocket raw;
    // This datagram is one byte past kMaxDatagramBytes and is sent from a plain socket, so the
    // link's own send path cannot refuse it first.
    const QByteArray big(static_cast<int>(kMaxDatagramBytes) + 1, 'a');
    const QByteArray last("taiNG |127.0.0.1      |");
    raw.writeDatagram(big, QHostAddress(QString::fromLatin1(kAddressB)), port);
    raw.writeDatagram(last, QHostAddress(QString::fromLatin1(kAddressB)), port);
    // Waits for the first delivery, then 50 ms more so a late oversized datagram would still be
    // counted. Exactly one entry, equal to the short datagram, means the big one was dropped.
    ASSERT_TRUE(WaitFor([&] { return !atB.empty(); }));
    QTest::qWait(50);
    ASSERT_EQ(atB.size(), 1u);
    EXPECT_EQ(atB[0], last.toStdString());
}

TEST_F(UdpLinkTest, APortInUseCannotBeOpenedAndSaysWhy) {
    UdpMatchLink first(endpoint(kAddressA)), second(endpoint(kAddressA));
    std::string reason;
    ASSERT_TRUE(first.open(reason));
    // Both links use the same address and port, so the second open fails while the first holds the
    // port. It must leave a non-empty reason and stay closed.
    EXPECT_FALSE(second.open(reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(second.isOpen());
    first.close();
    // Closing the first link frees the port, so the same second link can then be opened.
    EXPECT_TRUE(second.open(reason));
}

// A dotted address in the variable becomes the bind address and leads the local address list,
// which holds at most ten entries.
TEST(MatchEndpoint, EnvironmentChoosesAddressAndPort) {
    qputenv("ZEPHRON_MATCH_ADDRESS", "127.0.0.2");
    qputenv("ZEPHRON_MATCH_PORT", "17777");
    MatchEndpoint e = MatchEndpointFromEnvironment();
    ASSERT_TRUE(e.bindAddress);
    EXPECT_EQ(e.bindAddress->dotted(), "127.0.0.2");
    EXPECT_EQ(e.port, 17777);
    const std::vector<Ipv4> local = LocalMatchAddresses(e);
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(local.front().dotted(), "127.0.0.2");
    EXPECT_LE(local.size(), 10u);

    // Neither value is usable. "localhost" is not dotted, so no bind address is set, and 70000 is
    // above the largest 16-bit port, so the port falls back to kMatchPort.
    qputenv("ZEPHRON_MATCH_ADDRESS", "localhost");
    qputenv("ZEPHRON_MATCH_PORT", "70000");
    e = MatchEndpointFromEnvironment();
    EXPECT_FALSE(e.bindAddress);
    EXPECT_EQ(e.port, kMatchPort);
    // With both variables removed there is no bind address, and the port is 7777.
    qunsetenv("ZEPHRON_MATCH_ADDRESS");
    qunsetenv("ZEPHRON_MATCH_PORT");
    e = MatchEndpointFromEnvironment();
    EXPECT_FALSE(e.bindAddress);
    EXPECT_EQ(e.port, 7777);
}

}  // namespace
