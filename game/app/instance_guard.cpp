#include "app/instance_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/file_lock.h"

namespace zephron::app {

LockFileInstanceGuard::LockFileInstanceGuard(const QString& folder) : folder_(folder) {
    // Kept with the data files' locks in the hidden lock folder, out of the player's sight.
    QString path =
        QString::fromStdString(core::LockPathFor(QDir(folder).absoluteFilePath("zephron").toStdString()));
    if (QFileInfo(folder).isWritable()) {
        core::MakeLockFolder(path.toStdString());  // a failure is told when the lock is taken
    } else {
        // One lock per program folder, kept where this user can write.
        const QByteArray key =
            QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
        QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (runtime.isEmpty())
            runtime = QDir::tempPath();
        path = QDir(runtime).absoluteFilePath("zephron-" + QString::fromLatin1(key) + ".lock");
    }
    path_ = path;
    lock_ = std::make_unique<QLockFile>(path);
    lock_->setStaleLockTime(0);  // only a lock whose process is gone counts as stale
}

bool LockFileInstanceGuard::acquire() {
    reason_.clear();
    if (lock_->isLocked())
        return true;
    if (lock_->tryLock(0)) {
        // Earlier versions kept the lock in the folder itself: a stale one left there goes.
        QLockFile old(QDir(folder_).absoluteFilePath("zephron.lock"));
        old.setStaleLockTime(0);
        if (old.tryLock(0))
            old.unlock();
        return true;
    }
    // Only a lock that another running game holds means "already running".
    if (lock_->error() == QLockFile::LockFailedError)
        return false;
    const QFileInfo folder(folder_);
    QString why;
    if (!folder.exists())
        why = QStringLiteral("データフォルダがありません:\n%1").arg(folder_);
    else if (!folder.isDir())
        why = QStringLiteral("データフォルダの場所にフォルダではないファイルがあります:\n%1").arg(folder_);
    else if (lock_->error() == QLockFile::PermissionError)
        why = QStringLiteral("ロックファイルを作る権限がありません:\n%1").arg(path_);
    else
        why = QStringLiteral("ロックファイルを作れません（ディスクがいっぱいではありませんか）:\n%1")
                  .arg(path_);
    reason_ = why.toStdString();
    return false;
}

std::optional<core::Message> ReadOnlyFolderNotice(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir() && info.isWritable())
        return std::nullopt;
    return core::Message{core::kProgramName,
                         "データフォルダに書き込めません:\n" + folder.toStdString() +
                             "\nこのまま遊べますが、設定や記録は保存されません。",
                         core::MessageIcon::Warning, core::MessageButtons::Ok};
}

}  // namespace zephron::app
