#include "app/instance_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zephron::app {

LockFileInstanceGuard::LockFileInstanceGuard(const QString& folder) {
    QString path = QDir(folder).absoluteFilePath("zephron.lock");
    if (!QFileInfo(folder).isWritable()) {
        // One lock per program folder, kept where this user can write.
        const QByteArray key =
            QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
        QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (runtime.isEmpty())
            runtime = QDir::tempPath();
        path = QDir(runtime).absoluteFilePath("zephron-" + QString::fromLatin1(key) + ".lock");
    }
    lock_ = std::make_unique<QLockFile>(path);
    lock_->setStaleLockTime(0);  // only a lock whose process is gone counts as stale
}

bool LockFileInstanceGuard::acquire() {
    return lock_->isLocked() || lock_->tryLock(0);
}

}  // namespace zephron::app
