#include "kit/japanese_qt.h"

#if defined(__unix__)
#include <locale.h>
#endif

#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zephron::kit {
namespace {

// The few texts of Qt's file type names that its Japanese translation lacks.
class FileTypeTexts final : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> texts{
            {"Folder", QStringLiteral("フォルダー")},
            {"Drive", QStringLiteral("ドライブ")},
            {"File", QStringLiteral("ファイル")},
            {"%1 File", QStringLiteral("%1 ファイル")},
            {"Shortcut", QStringLiteral("ショートカット")},
            {"Alias", QStringLiteral("エイリアス")},
            {"Unknown", QStringLiteral("不明")},
        };
        return texts.value(QByteArray(sourceText));
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

void UseJapaneseSystemLocale() {
    const QByteArray japanese("ja_JP.UTF-8");
#if defined(__unix__)
    // Where the Japanese locale is not installed, naming it would make the C library drop every
    // category back to "C", and with it the window titles' character set.
    const locale_t probe = newlocale(LC_TIME_MASK | LC_MESSAGES_MASK, japanese.constData(), locale_t{});
    if (probe == locale_t{})
        return;
    freelocale(probe);
#endif
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty() && !all.startsWith("ja")) {
        // LC_ALL overrides every category: it is kept for those the game leaves alone.
        for (const char* category : {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY"}) {
            if (qEnvironmentVariableIsEmpty(category))
                qputenv(category, all);
        }
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", japanese);
    qputenv("LC_MESSAGES", japanese);
}

bool InstallJapaneseQtTexts(QCoreApplication& app, const QString& assetFolder) {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    if (!assetFolder.isEmpty())
        folders << QDir(assetFolder).filePath(QStringLiteral("translations"));
    auto* translator = new QTranslator(&app);
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_ja"), folder)) {
            QCoreApplication::installTranslator(translator);
            QCoreApplication::installTranslator(new FileTypeTexts(&app));
            // Dates, numbers and the dialogs' sizes as a Japanese user expects them.
            QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
            return true;
        }
    }
    delete translator;
    return false;
}

}  // namespace zephron::kit
