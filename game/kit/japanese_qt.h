// Qt's own texts (file dialogs, Yes/No/OK/Cancel, its messages) in Japanese, like the game's.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace zephron::kit {

// Installs Qt's Japanese translation ("qtbase_ja") from Qt's translations folder, or from a
// "translations" folder among `assetFolder` for a build that ships its own. True when loaded.
bool InstallJapaneseQtTexts(QCoreApplication& app, const QString& assetFolder = {});

}  // namespace zephron::kit
