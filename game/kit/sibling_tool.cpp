/*
 * Finds a named helper program among two fixed places relative to the running program's folder,
 * and starts it. SiblingToolCandidates lists the places in order. FindSiblingTool keeps the first
 * one that exists as an executable regular file. StartSiblingTool joins these with a detached
 * start and reports each failure in a message box.
 */
#include "kit/sibling_tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

namespace zephron::kit {

QStringList SiblingToolCandidates(const QString& tool, const QString& programDir) {
    const QDir own(programDir);
    // For example, with programDir /b/game/app and tool zpcheck, the second candidate cleans to
    // /b/tools/zpcheck/zpcheck.
    return {own.absoluteFilePath(tool),
            QDir::cleanPath(own.absoluteFilePath(QStringLiteral("../../tools/%1/%1").arg(tool)))};
}

QString FindSiblingTool(const QString& tool, const QString& programDir) {
    for (const QString& candidate : SiblingToolCandidates(tool, programDir)) {
        const QFileInfo info(candidate);
        // isFile excludes a directory of the same name, which may also carry the executable bit.
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

QString MissingToolText(const QString& tool, const QStringList& candidates) {
    return QStringLiteral("%1 が見つかりません。\n次の場所を探しました:\n%2")
        .arg(tool, candidates.join(QLatin1Char('\n')));
}

bool StartSiblingTool(const QString& tool, const QStringList& arguments) {
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString found = FindSiblingTool(tool, programDir);
    const QString title = QStringLiteral("ザルバト");
    if (found.isEmpty()) {
        // The candidates are listed again so the message names every path that was tried.
        QMessageBox::critical(nullptr, title, MissingToolText(tool, SiblingToolCandidates(tool, programDir)));
        return false;
    }
    // Only a failure to launch is caught here; the tool's later exit is not awaited.
    if (!QProcess::startDetached(found, arguments)) {
        QMessageBox::critical(nullptr, title, QStringLiteral("%1 を起動できませんでした。").arg(found));
        return false;
    }
    return true;
}

}  // namespace zephron::kit
