// Where the game keeps its files and where its pictures and sounds are found.
#pragma once

#include <QString>

namespace zephron::kit {

// The program folder of the settings, memo and data files: $ZEPHRON_HOME when set, else the
// program's own folder, unless the program is installed (../share/zephron) or its folder is
// read-only: then the per-user data folder. Created when missing.
QString ProgramFolder(const char* argv0);

// The folder holding "pictures" and "wav": beside the program, in the program folder, or in
// the installed data folder (../share/zephron from the program).
QString AssetFolder(const QString& programFolder);

// The help page of a help context number in `helpFolder` ("topic-N.html"); the contents
// ("index.html") for a negative number.
QString HelpPage(const QString& helpFolder, int context);

}  // namespace zephron::kit
