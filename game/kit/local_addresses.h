// The machine's own IPv4 addresses, as the version window lists them and the LAN match names them.
#pragma once

#include <QHostAddress>
#include <QList>

namespace zephron::kit {

// Addresses of the interfaces that are up and running, loopback left out, in interface order.
QList<QHostAddress> LocalIpv4Addresses();

}  // namespace zephron::kit
