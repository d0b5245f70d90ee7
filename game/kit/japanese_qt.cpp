#include "kit/japanese_qt.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zephron::kit {

bool InstallJapaneseQtTexts(QCoreApplication& app, const QString& assetFolder) {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    if (!assetFolder.isEmpty())
        folders << QDir(assetFolder).filePath(QStringLiteral("translations"));
    auto* translator = new QTranslator(&app);
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_ja"), folder)) {
            QCoreApplication::installTranslator(translator);
            // Dates, numbers and the dialogs' sizes as a Japanese user expects them.
            QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
            return true;
        }
    }
    delete translator;
    return false;
}

}  // namespace zephron::kit
