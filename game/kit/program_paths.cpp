/*
 * Resolves the writable program folder, the folder of pictures and sounds, and help page paths.
 */
#include "kit/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>

#include "core/program_folder.h"

using namespace zephron::core;

namespace zephron::kit {

QString ProgramFolder(const char* argv0) {
    const std::string executable = RunningExecutablePath(argv0 != nullptr ? argv0 : "");
    const char* home = std::getenv(kProgramFolderVariable);
    QString folder = QString::fromStdString(zephron::core::ProgramFolder(executable, home));
    // A variable that is set but empty counts as unset.
    const bool homeSet = home != nullptr && *home != '\0';
    // An installed program (its data in ../share/zephron) keeps each user's files apart.
    const bool installed = QFileInfo::exists(QDir(folder).absoluteFilePath("../share/zephron"));
    // A set variable is always kept, even for an installed or read-only folder.
    if (!homeSet && (installed || !QFileInfo(folder).isWritable()))
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The path is returned even if creating it fails.
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString AssetFolder(const QString& programFolder) {
    const QString own = QCoreApplication::applicationDirPath();
    const QStringList candidates = {own, programFolder, QDir(own).absoluteFilePath("../share/zephron")};
    for (const QString& c : candidates) {
        // A candidate qualifies if it holds either subfolder. The first match in this order wins;
        // with none, the executable's folder is returned.
        if (QFileInfo::exists(c + "/pictures") || QFileInfo::exists(c + "/wav"))
            return QDir(c).absolutePath();
    }
    return own;
}

QString HelpPage(const QString& helpFolder, int context) {
    // Context 12 gives topic-12.html; -1 gives index.html.
    return QDir(helpFolder)
        .filePath(context < 0 ? QStringLiteral("index.html") : QStringLiteral("topic-%1.html").arg(context));
}

}  // namespace zephron::kit
