// The sibling tools (zpcheck, zprank) that a data file named on the command line is handed to.
// They are the ones installed beside the program, never anything in the data folder: a file
// planted there must not run.
#pragma once

#include <QString>
#include <QStringList>

namespace zephron::kit {

// The places looked at for `tool`, in order: the program's own folder, then the build tree's
// tools/<tool>/ (the program in <build>/game/app).
QStringList SiblingToolCandidates(const QString& tool, const QString& programDir);
// The first candidate that is an executable regular file; empty when there is none.
QString FindSiblingTool(const QString& tool, const QString& programDir);
// The text shown when `tool` is missing, naming where it was looked for.
QString MissingToolText(const QString& tool, const QStringList& candidates);

// Finds `tool` beside the running program and starts it detached with `arguments` (no shell).
// A missing tool, or one that does not start, is reported in a message box; returns false then.
bool StartSiblingTool(const QString& tool, const QStringList& arguments);

}  // namespace zephron::kit
