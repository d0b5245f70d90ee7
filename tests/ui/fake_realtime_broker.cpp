// A stand-in for RealtimeKit on a private bus, for the test of the tick's broker path over real
// D-Bus. It answers the broker's two properties and MakeThreadRealtime and, like the real
// broker, grants only a thread of the calling process whose hard RLIMIT_RTTIME is within
// RTTimeUSecMax. Usage: fake_realtime_broker BUS_ADDRESS grant|refuse
#include <sched.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

constexpr int kMaxPriority = 20;
constexpr qlonglong kRttimeMaxUs = 200000;

// The hard limit of "Max realtime timeout" in /proc/PID/limits is set and within the maximum.
bool rttimeBounded(uint pid) {
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : limits.readAll().split('\n')) {
        if (!line.startsWith("Max realtime timeout"))
            continue;
        const QList<QByteArray> fields = line.mid(20).simplified().split(' ');
        bool ok = false;
        const qlonglong hard = fields.size() >= 2 ? fields[1].toLongLong(&ok) : 0;
        return ok && hard <= kRttimeMaxUs;
    }
    return false;
}

}  // namespace

class FakeBroker final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority READ maxRealtimePriority)
    Q_PROPERTY(qlonglong RTTimeUSecMax READ rttimeUSecMax)
  public:
    explicit FakeBroker(bool grant) : grant_(grant) {}
    int maxRealtimePriority() const { return kMaxPriority; }
    qlonglong rttimeUSecMax() const { return kRttimeMaxUs; }

  public slots:
    void MakeThreadRealtime(qulonglong thread, uint priority) {
        const uint pid = connection().interface()->servicePid(message().service()).value();
        const bool ownThread = QDir(QStringLiteral("/proc/%1/task/%2").arg(pid).arg(thread)).exists();
        if (!grant_ || !ownThread || priority < 1 || priority > kMaxPriority || !rttimeBounded(pid)) {
            std::printf("refused thread %llu priority %u\n", thread, priority);
            std::fflush(stdout);
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("refused"));
            return;
        }
        sched_param param{};
        param.sched_priority = static_cast<int>(priority);
        if (::sched_setscheduler(static_cast<pid_t>(thread), SCHED_FIFO | SCHED_RESET_ON_FORK, &param) != 0) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("sched_setscheduler failed"));
            return;
        }
        std::printf("granted thread %llu priority %u\n", thread, priority);
        std::fflush(stdout);
    }

  private:
    bool grant_;
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("broker"));
    FakeBroker broker(QByteArray(argv[2]) == "grant");
    if (!bus.isConnected() ||
        !bus.registerObject(QStringLiteral("/org/freedesktop/RealtimeKit1"), &broker,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.freedesktop.RealtimeKit1"))) {
        std::printf("cannot serve: %s\n", bus.lastError().message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_realtime_broker.moc"
