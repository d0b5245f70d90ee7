// The two UDP endpoints of the match: UDP2 receives on the match port while the program accepts
// matches, UDP1 sends each message to the match port of the peer's address.
//
// The match port is 7777 on every address. For tests and for machines with several addresses,
// ZEPHRON_MATCH_ADDRESS names the one IPv4 address to receive on (and to write into messages)
// and ZEPHRON_MATCH_PORT another port (used for both receiving and sending).
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "network/model/match_session.h"

namespace zephron::network {

constexpr quint16 kMatchPort = 7777;

struct MatchEndpoint {
    std::optional<Ipv4> bindAddress;  // nullopt: every address of the machine
    quint16 port = kMatchPort;
};

// The endpoint the environment asks for; values that cannot be read keep the defaults.
MatchEndpoint MatchEndpointFromEnvironment();

// localAddresses: up to ten IPv4 addresses of this machine, the one written into messages
// first. A bound address comes first; then the running interfaces' addresses, loopback left
// out; a machine without any gets 127.0.0.1.
std::vector<Ipv4> LocalMatchAddresses(const MatchEndpoint& endpoint);

class UdpMatchLink final : public QObject, public MatchLink {
    Q_OBJECT
  public:
    explicit UdpMatchLink(MatchEndpoint endpoint, QObject* parent = nullptr);
    ~UdpMatchLink() override;

    // Where received datagrams go (the session's received()), with the address each came from.
    using Receiver = std::function<void(std::string_view datagram, const Ipv4& source)>;
    void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

    bool open(std::string& reason) override;
    void close() override;
    bool send(const Ipv4& to, const std::string& datagram) override;
    int port() const override { return endpoint_.port; }

    bool isOpen() const { return receiving_.state() == QAbstractSocket::BoundState; }
    const MatchEndpoint& endpoint() const { return endpoint_; }

  private:
    void readPending();
    bool isLocalBroadcast(const QHostAddress& address) const;

    MatchEndpoint endpoint_;
    QUdpSocket receiving_;  // UDP2
    QUdpSocket sending_;    // UDP1
    Receiver receiver_;
};

}  // namespace zephron::network
