// Loopback helpers of the network tests: a port free on both test addresses, and waiting for
// datagrams while Qt's events run.
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QUdpSocket>
#include <functional>
#include <random>

namespace zephron::network::test {

inline constexpr const char* kAddressA = "127.0.0.1";
inline constexpr const char* kAddressB = "127.0.0.2";

// A UDP port that both loopback test addresses can bind right now (other test runs on this
// machine may hold some).
inline quint16 FreeLoopbackPort() {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(20000, 59999);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = static_cast<quint16>(pick(random));
        QUdpSocket a, b;
        if (a.bind(QHostAddress(QString::fromLatin1(kAddressA)), port) &&
            b.bind(QHostAddress(QString::fromLatin1(kAddressB)), port)) {
            return port;
        }
    }
    return 0;
}

// Runs Qt's events until `done` holds; false after `timeoutMs`.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    return QTest::qWaitFor(done, timeoutMs);
}

}  // namespace zephron::network::test
