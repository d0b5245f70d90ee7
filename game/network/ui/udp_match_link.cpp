/*
 * Carries match messages over UDP. MatchEndpointFromEnvironment picks the bind address and port,
 * and LocalMatchAddresses lists the addresses to advertise. UdpMatchLink owns two sockets: one
 * receives on the match port, the other sends. open binds only the receiving socket; the sending
 * socket binds on the first send, to a port the system picks. Each incoming datagram is
 * size-checked, tagged with its real source address and handed to the receiver through the event
 * queue. A datagram whose queued call runs while no receiver is set is discarded.
 */
#include "network/ui/udp_match_link.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <algorithm>

#include "kit/local_addresses.h"
#include "network/model/match_message.h"

namespace zephron::network {
namespace {

// Caps LocalMatchAddresses. Once ten addresses are collected, any later interface addresses are
// dropped.
constexpr std::size_t kMaxLocalAddresses = 10;

QHostAddress toQt(const Ipv4& address) {
    return QHostAddress(address.value());
}

// Returns nullopt when the address has no IPv4 form, and callers then skip it. Otherwise it splits
// the 32-bit value most significant byte first, so 0xC0A80001 becomes {192,168,0,1}.
std::optional<Ipv4> fromQt(const QHostAddress& address) {
    bool ok = false;
    const quint32 v = address.toIPv4Address(&ok);
    if (!ok)
        return std::nullopt;
    return Ipv4{{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                 static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}};
}

}  // namespace

// Starts from the defaults and overrides each field on its own. An address that fails ParseDotted
// or is not unicast is ignored. A port counts only if it parses as an integer in 1..65535, so "0"
// or "70000" leave kMatchPort.
MatchEndpoint MatchEndpointFromEnvironment() {
    MatchEndpoint endpoint;
    const QByteArray address = qgetenv("ZEPHRON_MATCH_ADDRESS").trimmed();
    if (!address.isEmpty()) {
        const auto parsed = ParseDotted(address.toStdString());
        if (parsed && parsed->isUnicast())
            endpoint.bindAddress = parsed;
    }
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("ZEPHRON_MATCH_PORT", &ok);
    if (ok && port > 0 && port <= 65535)
        endpoint.port = static_cast<quint16>(port);
    return endpoint;
}

std::vector<Ipv4> LocalMatchAddresses(const MatchEndpoint& endpoint) {
    std::vector<Ipv4> out;
    const auto add = [&out](const Ipv4& a) {
        if (out.size() < kMaxLocalAddresses && std::find(out.begin(), out.end(), a) == out.end())
            out.push_back(a);
    };
    if (endpoint.bindAddress)
        add(*endpoint.bindAddress);
    for (const QHostAddress& address : kit::LocalIpv4Addresses()) {
        if (const auto a = fromQt(address))
            add(*a);
    }
    if (out.empty())
        add(Ipv4{{127, 0, 0, 1}});
    return out;
}

// The readyRead connection exists before open binds, so datagrams arriving right after the bind
// are picked up.
UdpMatchLink::UdpMatchLink(MatchEndpoint endpoint, QObject* parent) : QObject(parent), endpoint_(endpoint) {
    connect(&receiving_, &QUdpSocket::readyRead, this, &UdpMatchLink::readPending);
}

UdpMatchLink::~UdpMatchLink() {
    close();
}

// A second open while already bound succeeds without rebinding. On failure, reason gets Qt's error
// text and the socket is closed, so isOpen stays false and a later open can retry.
bool UdpMatchLink::open(std::string& reason) {
    if (isOpen())
        return true;
    const QHostAddress address = endpoint_.bindAddress ? toQt(*endpoint_.bindAddress) : QHostAddress::AnyIPv4;
    if (!receiving_.bind(address, endpoint_.port)) {
        reason = receiving_.errorString().toStdString();
        receiving_.close();
        return false;
    }
    return true;
}

void UdpMatchLink::close() {
    receiving_.close();
    sending_.close();
}

bool UdpMatchLink::send(const Ipv4& to, const std::string& datagram) {
    // Only a single machine is ever addressed: never a broadcast or a group.
    const QHostAddress destination = toQt(to);
    // False here means nothing was sent. An address equal to any local interface's broadcast
    // address is refused, even if it passes isUnicast.
    if (!to.isUnicast() || isLocalBroadcast(destination))
        return false;
    if (sending_.state() != QAbstractSocket::BoundState) {
        // From the chosen address when there is one, so that the peer sees the same address
        // as the one written into the message.
        const QHostAddress from =
            endpoint_.bindAddress ? toQt(*endpoint_.bindAddress) : QHostAddress::AnyIPv4;
        // Port 0 lets the system choose the source port; only the destination port is fixed to the
        // endpoint's port.
        if (!sending_.bind(from, 0))
            return false;
    }
    const auto written = sending_.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()),
                                                destination, endpoint_.port);
    // A short write, or -1 on error, counts as failure.
    return written == static_cast<qint64>(datagram.size());
}

void UdpMatchLink::readPending() {
    while (receiving_.hasPendingDatagrams()) {
        const qint64 size = receiving_.pendingDatagramSize();
        // A datagram larger than kMaxDatagramBytes, or of unknown size, is consumed by a
        // zero-length read. This lets the loop move past it instead of seeing it again.
        if (size < 0 || static_cast<std::size_t>(size) > kMaxDatagramBytes) {
            receiving_.readDatagram(nullptr, 0);  // dropped unread
            continue;
        }
        const QNetworkDatagram datagram = receiving_.receiveDatagram(static_cast<qint64>(kMaxDatagramBytes));
        // Handled once the socket's signal has returned: a message box opened by the handler
        // then lets further datagrams in, as every match window does.
        // The address it really came from goes along: a message's own sender field can say anything.
        const auto source = fromQt(datagram.senderAddress());
        // A datagram with no IPv4 source address is dropped.
        if (!source)
            continue;
        // The payload and source are captured by value because the lambda runs later, from the
        // event loop.
        QMetaObject::invokeMethod(
            this,
            [this, data = datagram.data(), from = *source] {
                if (receiver_)
                    receiver_(std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                              from);
            },
            Qt::QueuedConnection);
    }
}

// Scans every interface's address entries on each call. Entries without a broadcast address are
// skipped, so a null address never matches.
bool UdpMatchLink::isLocalBroadcast(const QHostAddress& address) const {
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (!entry.broadcast().isNull() && entry.broadcast() == address)
                return true;
        }
    }
    return false;
}

}  // namespace zephron::network
