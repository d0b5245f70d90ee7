// Qt's own texts (file dialogs, Yes/No/OK/Cancel, its messages) in Japanese, like the game's.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace zephron::kit {

// Installs Qt's Japanese translation ("qtbase_ja") from Qt's translations folder, or from a
// "translations" folder among `assetFolder` for a build that ships its own. True when loaded.
// Also gives Japanese names to the file types of the file dialogs ("フォルダー"), which Qt's
// translation leaves in English.
bool InstallJapaneseQtTexts(QCoreApplication& app, const QString& assetFolder = {});

// Call before the application object exists. The file dialogs write dates in the system locale,
// which Qt reads from the environment: the game's dates and messages are Japanese whatever the
// desktop's language, while the other categories stay as they were.
void UseJapaneseSystemLocale();

}  // namespace zephron::kit
