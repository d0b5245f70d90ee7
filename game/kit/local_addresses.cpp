/*
 * Walks every network interface, skips any that is down, not running or loopback, and collects
 * each IPv4 address of the rest, so an interface with several addresses contributes all of them.
 */
#include "kit/local_addresses.h"

#include <QNetworkInterface>

namespace zephron::kit {

QList<QHostAddress> LocalIpv4Addresses() {
    QList<QHostAddress> out;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                out << entry.ip();
        }
    }
    return out;
}

}  // namespace zephron::kit
